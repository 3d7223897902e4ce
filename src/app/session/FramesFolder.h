#pragma once
// The folder that a replay saves every frame into: made when missing, refused when it already
// holds saved frames, so that no earlier frame is ever overwritten.

#include <string>

/// The name of the n-th saved frame (from 1) in folder: folder/frame-000001.png, ...
std::string frameFileName(const std::string& folder, long long n);

/// Makes folder ready for a new sequence of frames: creates it (one level) when it does not
/// exist; refuses a path that is not a folder, and a folder that holds any frame-*.png already
/// or any frame-*.png.part that a replay killed while writing left.
/// Files of other names are left alone. False, with why in message, on refusal.
bool prepareFramesFolder(const std::string& folder, std::string& message);
