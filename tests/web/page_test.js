// The page in Debian's chromium, headless, driven by playwright-core against the page served on
// 127.0.0.1 by a static server started and stopped here: the page loads with no page error and
// titles itself in the program's format; the wheel, a drag and a key change the picture; f takes
// the canvas to full screen and back, and the canvas follows the page's size; a Linux recording
// replays with "Replayed N frames" and holds its last frame (saved for the comparison with the
// Linux frame); a Windows recording replays with --exit-at-end, its last frame left on the canvas,
// and passes --check in the page; a recording named by its URL is fetched and checked; a recording of the first format
// is refused, naming the desktop program; a recording picked with the file button replays; a
// recording made in the page comes out as a download (checked on Linux after this script), and
// so does a frame saved with F12. Then the same folder opened from a file (file://), where the page
// may fetch nothing: it plays with the options of its query, a key moves the balloon, a picked
// recording replays, and a recording named in the query is refused with the message that says why.
//
// Usage: node tests/web/page_test.js SERVED_DIR OUT_DIR
//   SERVED_DIR holds the page (dist/web) and the recordings linux.nrec, windows.nrec, format1.nrec;
//   OUT_DIR receives last-frame.png, page.nrec and timing.txt.
'use strict';
const path = require('path');
const fs = require('fs');
const { spawn } = require('child_process');
const { chromium } = require(path.join(__dirname, '../../tools/web/node_modules/playwright-core'));

const [servedDir, outDir] = process.argv.slice(2);
let failures = 0;
let passes = 0;
function ok(what) { ++passes; console.log('ok   ' + what); }
function fail(what) { ++failures; console.log('FAIL: ' + what); }

// A static server on a free port of 127.0.0.1 (port 0: the system picks one).
function startServer() {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', ['-u', '-m', 'http.server', '--bind', '127.0.0.1', '-d', servedDir, '0'],
                         { stdio: ['ignore', 'pipe', 'pipe'] });
    const timer = setTimeout(() => reject(new Error('the web server did not start')), 10000);
    server.stdout.on('data', (data) => {
      const found = /port (\d+)/.exec(data.toString());
      if (found) {
        clearTimeout(timer);
        resolve({ server, port: Number(found[1]) });
      }
    });
    server.on('exit', (code) => reject(new Error('the web server ended with status ' + code)));
  });
}

// Collects a page's errors, the errors it writes to the console, and the last part of the URL of
// every file it asks for.
function watch(page) {
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  page.consoleErrors = [];
  page.on('console', (m) => { if (m.type() === 'error') page.consoleErrors.push(m.text()); });
  page.asked = [];
  page.on('request', (r) => page.asked.push(r.url().replace(/^.*\//, '')));
  return page;
}

// Opens the page with the query's words.
async function open(browser, base, words, viewport) {
  const page = watch(await browser.newPage({ viewport: viewport || { width: 640, height: 480 }, acceptDownloads: true }));
  const query = words ? '?args=' + encodeURIComponent(words) : '';
  await page.goto(base + '/index.html' + query);
  return page;
}

async function waitFor(page, test, what, ms, argument) {
  try {
    await page.waitForFunction(test, argument, { timeout: ms || 30000, polling: 100 });
    return true;
  } catch (e) {
    fail(what + ' (it printed: ' + (await page.evaluate(() => window.nimbrelPage.printed.slice(-4).join(' | '))) + ')');
    return false;
  }
}

// The canvas's pixels, read by the page from the drawing buffer (kept after each frame).
async function canvasPixels(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const copy = document.createElement('canvas');
    copy.width = canvas.width;
    copy.height = canvas.height;
    const context = copy.getContext('2d');
    context.drawImage(canvas, 0, 0);
    return { width: copy.width, height: copy.height,
             data: Array.from(context.getImageData(0, 0, copy.width, copy.height).data) };
  });
}

// Pixels of the middle half of the picture whose colour changed by more than 8 in any channel.
function changedInMiddle(a, b) {
  let changed = 0;
  for (let y = Math.floor(a.height / 4); y < Math.floor(a.height * 3 / 4); ++y) {
    for (let x = Math.floor(a.width / 4); x < Math.floor(a.width * 3 / 4); ++x) {
      const i = 4 * (y * a.width + x);
      if (Math.abs(a.data[i] - b.data[i]) > 8 || Math.abs(a.data[i + 1] - b.data[i + 1]) > 8 ||
          Math.abs(a.data[i + 2] - b.data[i + 2]) > 8) {
        ++changed;
      }
    }
  }
  return changed;
}

// The canvas's pixels once two reads half a second apart show the same middle; null after 20 s.
async function stillPicture(page) {
  let before = await canvasPixels(page);
  for (let i = 0; i < 40; ++i) {
    await page.waitForTimeout(500);
    const now = await canvasPixels(page);
    if (changedInMiddle(before, now) < 20) {
      return now;
    }
    before = now;
  }
  return null;
}

function noPageErrors(page, what) {
  if (page.errors.length === 0) {
    ok(what + ': no page error');
  } else {
    fail(what + ': page errors: ' + page.errors.join('; '));
  }
}

// Once the picture is at rest, act must change the middle of it within a second.
async function changesThePicture(page, what, act) {
  const before = await stillPicture(page);
  if (before === null) {
    fail('the picture did not come to rest in 20 s, before: ' + what);
    return;
  }
  await act();
  await page.waitForTimeout(1000);
  const moved = changedInMiddle(before, await canvasPixels(page));
  moved > 500 ? ok(what + ' (' + moved + ' pixels changed)') : fail(what + ': ' + moved + ' pixels changed');
}

const TITLE = /^Tevrin - Nimbrel\(v3\) \(FPS: [0-9]+\.[0-9]{6}\)$/;

// The time each frame callback of the page takes, measured around requestAnimationFrame.
const FRAME_TIMER = `
  window.frameTimes = [];
  const requestFrame = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => requestFrame((t) => {
    const start = performance.now();
    callback(t);
    window.frameTimes.push(performance.now() - start);
  });`;

async function playing(browser, base) {
  const page = watch(await browser.newPage({ viewport: { width: 640, height: 480 } }));
  await page.addInitScript(FRAME_TIMER);
  await page.goto(base + '/index.html');
  if (await waitFor(page, () => /FPS: [1-9]/.test(document.title), 'the title shows a frame rate')) {
    const title = await page.title();
    TITLE.test(title) ? ok('the title is "' + title + '"') : fail('the title is "' + title + '"');
  }
  // The balloon falls, bounces and comes to rest; then the middle of the picture stays the same,
  // and each input below must change it: the wheel zooms, a drag turns the camera, d pushes the
  // balloon. The picture comes to rest again before the next.
  const inputs = [
    ['the wheel zooms the camera', async () => { await page.mouse.move(320, 240); await page.mouse.wheel(0, 300); }],
    ['a drag turns the camera', async () => {
      await page.mouse.move(300, 240);
      await page.mouse.down();
      await page.mouse.move(330, 240, { steps: 3 });
      await page.mouse.move(360, 250, { steps: 3 });
      await page.mouse.up();
    }],
    ['d moves the balloon', async () => { for (let i = 0; i < 5; ++i) await page.keyboard.press('d'); }],
  ];
  for (const [what, act] of inputs) {
    await changesThePicture(page, what, act);
  }
  // f asks the browser for full screen on the canvas, f again leaves it; the canvas follows the page.
  await page.keyboard.press('f');
  await page.waitForTimeout(500);
  const full = await page.evaluate(() => document.fullscreenElement === document.getElementById('canvas'));
  await page.keyboard.press('f');
  await page.waitForTimeout(500);
  const left = await page.evaluate(() => document.fullscreenElement === null);
  full && left ? ok('f puts the canvas in full screen and f again takes it out') : fail('full screen: in ' + full + ', out ' + left);
  await page.setViewportSize({ width: 520, height: 390 });
  await page.waitForTimeout(500);
  const size = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  size[0] === 520 && size[1] === 390 ? ok('the canvas follows the page to 520x390') : fail('the canvas is ' + size.join('x') + ' in a page of 520x390');
  const times = (await page.evaluate(() => window.frameTimes.slice(60))).sort((a, b) => a - b);
  const rate = await page.evaluate(() => /FPS: ([0-9.]+)/.exec(document.title)[1]);
  const median = times[Math.floor(times.length / 2)];
  fs.writeFileSync(path.join(outDir, 'timing.txt'),
                   'frames ' + times.length + ', median frame callback ' + median.toFixed(2) + ' ms, 90th percentile ' +
                   times[Math.floor(times.length * 0.9)].toFixed(2) + ' ms, title ' + rate + ' FPS at 640x480\n');
  // Served, the page fetches the wasm and the data files, and never the script of the page opened from a file.
  const asked = page.asked;
  asked.includes('nimbrel.wasm') && asked.includes('skybox-clouds.bmp') && !asked.includes('nimbrel-file.js')
    ? ok('served, the page fetches its wasm and data, not nimbrel-file.js') : fail('served, the page asked for ' + asked.join(' '));
  noPageErrors(page, 'playing');
  await page.close();
}

// The Linux recording replayed to its end, where the page holds the last frame, with the line that
// says the replay is over, as the Linux program holds it; the canvas then is saved.
async function replaying(browser, base) {
  const page = await open(browser, base, '--replay linux.nrec');
  const frames = process.env.LINUX_FRAMES;
  const line = 'Replayed ' + frames + ' frames';
  if (await waitFor(page, (l) => window.nimbrelPage.printed.includes(l), 'the Linux replay ends', 60000, line)) {
    ok('a Linux recording replays in the page: "' + line + '"');
    await page.waitForTimeout(1000);
    const png = await page.evaluate(() => document.getElementById('canvas').toDataURL('image/png'));
    fs.writeFileSync(path.join(outDir, 'last-frame.png'), Buffer.from(png.split(',')[1], 'base64'));
  }
  noPageErrors(page, 'replaying');
  await page.close();
}

// With --exit-at-end the program ends after the last frame, which stays on the canvas.
async function replayingToTheEnd(browser, base) {
  const page = await open(browser, base, '--replay windows.nrec --exit-at-end');
  const line = 'Replayed ' + process.env.WINDOWS_FRAMES + ' frames';
  if (await waitFor(page, () => window.nimbrelPage.status !== null, 'the Windows replay ends', 60000)) {
    const got = await page.evaluate(() => [window.nimbrelPage.status, window.nimbrelPage.printed]);
    const shown = changedInMiddle(await canvasPixels(page), blankPicture(400, 300));
    got[0] === 0 && got[1].includes(line) && shown > 10000
      ? ok('a Windows recording replayed with --exit-at-end: "' + line + '", status 0, its last frame left on the canvas')
      : fail('the Windows replay: status ' + got[0] + ', printed ' + got[1].slice(-2).join(' | ') + ', ' + shown +
             ' pixels drawn');
  }
  noPageErrors(page, 'replaying to the end');
  await page.close();
}

function blankPicture(width, height) {
  return { width, height, data: new Array(width * height * 4).fill(0) };
}

async function checking(browser, base, words, status, line, what) {
  const page = await open(browser, base, words);
  if (await waitFor(page, () => window.nimbrelPage.status !== null, what + ' ends', 60000)) {
    const got = await page.evaluate(() => [window.nimbrelPage.status, window.nimbrelPage.printed]);
    got[0] === status && got[1].includes(line)
      ? ok(what + ': "' + line + '", status ' + status)
      : fail(what + ': status ' + got[0] + ', printed ' + got[1].slice(-3).join(' | '));
  }
  noPageErrors(page, what);
  await page.close();
}

async function picking(browser, base) {
  const page = await open(browser, base, '--exit-at-end');
  await waitFor(page, () => /FPS/.test(document.title), 'the page starts');
  await page.setInputFiles('#pick', path.join(servedDir, 'linux.nrec'));
  const frames = process.env.LINUX_FRAMES;
  if (await waitFor(page, () => window.nimbrelPage.status === 0, 'a picked recording replays', 60000)) {
    const printed = await page.evaluate(() => window.nimbrelPage.printed);
    printed.includes('Replayed ' + frames + ' frames') ? ok('a recording picked with the file button replays: "Replayed ' + frames + ' frames"')
                                                       : fail('the picked replay said ' + printed.slice(-2).join(' | '));
  }
  noPageErrors(page, 'picking');
  await page.close();
}

// The page opened from a file, where it may fetch nothing: it plays from nimbrel-file.js, loads
// nothing else, and takes the options of its query; a recording its query names beside it is
// refused with a message on the page and in the console that names the file and the ways around,
// and a recording picked with the file button then replays.
async function fromFile(browser, base) {
  const page = await open(browser, base, '-v1');
  if (await waitFor(page, () => /FPS: [1-9]/.test(document.title), 'the page opened from a file starts')) {
    const title = await page.title();
    /^Tevrin - Nimbrel\(v1\) \(FPS: [0-9]+\.[0-9]{6}\)$/.test(title)
      ? ok('opened from a file with ?args=-v1, the title is "' + title + '"')
      : fail('opened from a file with ?args=-v1, the title is "' + title + '"');
    await changesThePicture(page, 'opened from a file, d moves the balloon',
                            async () => { for (let i = 0; i < 5; ++i) await page.keyboard.press('d'); });
  }
  const asked = page.asked.slice().sort().join(' ');
  asked === 'index.html?args=-v1 nimbrel-file.js nimbrel.js page.js'
    ? ok('opened from a file, the page loads only ' + asked) : fail('opened from a file, the page asked for ' + asked);
  noPageErrors(page, 'opened from a file');
  await page.close();

  const because = "this page was opened from a file (file://), and the browser lets such a page read no file beside it. " +
                  'Serve this folder with a web server, for example: python3 -m http.server -d dist/web, and open the page from there';
  const objects = await refusedFromFile(browser, base, '-o Resources/objects.txt.bak', 'an objects file',
                                        'Nimbrel cannot read Resources/objects.txt.bak: ' + because + '.');
  await objects.close();
  const named = await refusedFromFile(browser, base, '--replay linux.nrec --exit-at-end', 'a recording',
                                      'Nimbrel cannot read linux.nrec: ' + because +
                                      '; or drop the recording onto this page, or pick it with the button, to replay it.');
  await named.setInputFiles('#pick', path.join(servedDir, 'linux.nrec'));
  if (await waitFor(named, () => window.nimbrelPage.status === 0, 'the refused page replays a picked recording', 60000)) {
    const printed = await named.evaluate(() => window.nimbrelPage.printed);
    printed.includes('Replayed ' + process.env.LINUX_FRAMES + ' frames')
      ? ok('opened from a file, after the refusal, a recording picked with the file button replays: "Replayed ' +
           process.env.LINUX_FRAMES + ' frames"')
      : fail('the picked replay after the refusal said ' + printed.slice(-2).join(' | '));
  }
  noPageErrors(named, 'opened from a file, picking after the refusal');
  await named.close();
}

// The page opened from a file with words that name a file beside it: the message on the page and in
// the console must be said, and the program not started. Returns the page, still open.
async function refusedFromFile(browser, base, words, what, said) {
  const page = await open(browser, base, words);
  if (await waitFor(page, () => document.getElementById('message').style.display === 'block',
                    'the page opened from a file shows a message for ' + what + ' its query names')) {
    const shown = await page.evaluate(() => document.getElementById('message').textContent);
    await page.waitForTimeout(200);
    const started = await page.evaluate(() => window.nimbrelPage.instance !== null);
    shown === said && page.consoleErrors.includes(said) && !started
      ? ok('opened from a file, ' + what + ' named in the query is refused on the page and in the console, nothing started: "' +
           said + '"')
      : fail('opened from a file, ' + what + ' named: the page shows "' + shown + '", the console said ' +
             JSON.stringify(page.consoleErrors) + ', the program ' + (started ? 'started' : 'did not start'));
  }
  noPageErrors(page, 'opened from a file with ' + what + ' named');
  return page;
}

async function recording(browser, base) {
  const page = await open(browser, base, '--record page.nrec');
  await waitFor(page, () => /FPS: [1-9]/.test(document.title), 'the recording page starts');
  for (const key of ['d', 'd', 'x', 'ArrowUp', 'v', '2', '3']) {
    await page.keyboard.press(key);
    await page.waitForTimeout(150);
  }
  await page.mouse.move(300, 200);
  await page.mouse.down();
  await page.mouse.move(360, 230);
  await page.mouse.up();
  await page.mouse.wheel(0, 200);
  await page.waitForTimeout(500);
  // F12 saves the frame, which the page offers as a download at once.
  const saved = page.waitForEvent('download', { timeout: 15000 });
  await page.keyboard.press('F12');
  try {
    const file = await saved;
    const name = file.suggestedFilename();
    await file.saveAs(path.join(outDir, name));
    const bytes = fs.readFileSync(path.join(outDir, name));
    /^nimbrel-[0-9]{4}\.png$/.test(name) && bytes.slice(1, 4).toString() === 'PNG'
      ? ok('F12 saves the frame as a download: ' + name + ', ' + bytes.length + ' bytes')
      : fail('F12 offered ' + name);
  } catch (e) {
    fail('F12 offered no download: ' + e.message);
  }
  const download = page.waitForEvent('download', { timeout: 15000 });
  await page.keyboard.press('q');
  try {
    const file = await download;
    await file.saveAs(path.join(outDir, 'page.nrec'));
    ok('q ends a recording in the page and offers ' + file.suggestedFilename() + ' as a download');
  } catch (e) {
    fail('the recording was not offered as a download: ' + e.message);
  }
  noPageErrors(page, 'recording');
  await page.close();
}

(async () => {
  const { server, port } = await startServer();
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium' });
  const base = 'http://127.0.0.1:' + port;
  try {
    await playing(browser, base);
    await replaying(browser, base);
    await replayingToTheEnd(browser, base);
    await checking(browser, base, '--replay windows.nrec --check', 0, 'Replayed ' + process.env.WINDOWS_FRAMES + ' frames',
                   'a Windows recording checked in the page');
    await checking(browser, base, '--replay ' + base + '/linux.nrec --check', 0,
                   'Replayed ' + process.env.LINUX_FRAMES + ' frames', 'a recording named by its URL, checked in the page');
    await checking(browser, base, '--replay format1.nrec', 1,
                   "Error: Cannot replay format1.nrec here: it is a recording of format version 1, stepped with the C library's own sines, which only the desktop program (nimbrel on Linux or Windows) replays",
                   'a recording of the first format in the page');
    await picking(browser, base);
    await recording(browser, base);
    const started = Date.now();
    await fromFile(browser, 'file://' + path.resolve(servedDir));
    console.log('     the page opened from a file: ' + ((Date.now() - started) / 1000).toFixed(1) + ' s');
  } catch (e) {
    fail('the page test stopped: ' + e.stack);
  } finally {
    await browser.close();
    server.kill();
  }
  console.log(passes + ' passed, ' + failures + ' failed');
  process.exit(failures === 0 ? 0 : 1);
})();
