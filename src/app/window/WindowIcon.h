#pragma once
// The program's icon as the window shows it, made at build time from the icon drawing
// (desktop/nimbrel.svg) at 16, 32, 48 and 64 pixels.

/// The pictures in the layout of the _NET_WM_ICON property, smallest first: for each its width
/// and height in pixels, then its pixels row by row from the top, each 0xAARRGGBB in the low 32
/// bits (Xlib's 32-bit property items are longs).
extern const unsigned long WINDOW_ICON[];
/// Number of items in WINDOW_ICON.
extern const unsigned long WINDOW_ICON_LENGTH;
