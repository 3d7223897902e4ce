// Starts Nimbrel in the page: the program's options come from the page's query
// (index.html?args=-v1, or ?args=--replay%20r.nrec%20--exit-at-end: the words joined by spaces
// and URL-encoded); its data and the files named with --replay and -o are fetched from beside the
// page (or by their URL) into the program's file system first. What the program prints goes to
// the browser's console line by line; a recording dropped on the page or picked with the button
// is replayed by a new run of the program.
//
// Opened from a file (file://), the page may fetch nothing: it loads nimbrel-file.js, which holds
// the wasm and the data files, by a script tag instead, and refuses the files the query names
// beside it, saying so, while a recording dropped or picked still replays.
'use strict';

// The options that name a file the program reads.
const FILE_OPTIONS = ['--replay', '-o'];
const DATA_FILES = ['Resources/objects.txt', 'Resources/skybox-clouds.bmp'];
const WASM = 'nimbrel.wasm';
const FROM_FILE = window.location.protocol === 'file:';
const EMBEDDED_SCRIPT = 'nimbrel-file.js';
const SERVE_HINT = 'Serve this folder with a web server, for example: python3 -m http.server -d dist/web';

const page = {
  instance: null,
  lines: [],        // what the program wrote to standard error, for the message shown when it fails
  status: null,     // the program's exit status once it has ended
  printed: [],      // every line it printed, in order (the page test reads them)
};
window.nimbrelPage = page;

function queryWords() {
  const args = new URLSearchParams(window.location.search).get('args');
  return args ? args.split(' ').filter((w) => w.length > 0) : [];
}

async function fetchBytes(url) {
  const response = await fetch(url);
  if (!response.ok) {
    throw new Error(url + ': ' + response.status + ' ' + response.statusText);
  }
  return new Uint8Array(await response.arrayBuffer());
}

// The files of nimbrel-file.js, unpacked once: name to bytes.
let embedded = null;

function loadScript(src) {
  return new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = src;
    script.onload = resolve;
    script.onerror = () => reject(new Error('could not load ' + src + ' beside the page'));
    document.head.appendChild(script);
  });
}

async function gunzip(base64) {
  const packed = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
  const stream = new Blob([packed]).stream().pipeThrough(new DecompressionStream('gzip'));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

async function embeddedFiles() {
  if (embedded === null) {
    if (!window.nimbrelEmbedded) {
      await loadScript(EMBEDDED_SCRIPT);
    }
    const files = new Map();
    for (const [name, base64] of Object.entries(window.nimbrelEmbedded)) {
      files.set(name, await gunzip(base64));
    }
    embedded = files;
  }
  return embedded;
}

// The name a fetched file takes in the program's file system: its own path beside the page, or
// the last part of its URL.
function localName(word) {
  if (/^[a-z]+:\/\//i.test(word)) {
    const path = new URL(word).pathname;
    return decodeURIComponent(path.substring(path.lastIndexOf('/') + 1)) || 'download';
  }
  return word;
}

// What the page says of a file the query names beside a page opened from a file.
function refusal(option, word) {
  return 'Nimbrel cannot read ' + word + ': this page was opened from a file (file://), and the browser ' +
         'lets such a page read no file beside it. ' + SERVE_HINT + ', and open the page from there' +
         (option === '--replay' ? '; or drop the recording onto this page, or pick it with the button, to replay it.' : '.');
}

// Fetches what the words name; returns the words with URLs replaced by local names, the files, and
// what could not be read from a page opened from a file (the words' options and names).
async function gatherFiles(words, given) {
  const files = new Map(given);
  for (const name of DATA_FILES) {
    files.set(name, FROM_FILE ? (await embeddedFiles()).get(name) : await fetchBytes(name));
  }
  const refused = [];
  const out = words.slice();
  for (let i = 0; i + 1 < out.length; ++i) {
    if (FILE_OPTIONS.includes(out[i]) && !files.has(out[i + 1])) {
      const word = out[i + 1];
      const name = localName(word);
      if (FROM_FILE && !/^https?:\/\//i.test(word)) {
        refused.push(refusal(out[i], word));
        continue;
      }
      try {
        files.set(name, await fetchBytes(word));
      } catch (e) {
        // The program says what it says of a file that is not there.
        console.warn('Nimbrel: could not fetch ' + word + ' (' + e.message + ')');
      }
      out[i + 1] = name;
    }
  }
  return { words: out, files, refused };
}

function writeFiles(FS, files) {
  for (const [name, bytes] of files) {
    const parts = name.split('/');
    let folder = '';
    for (const part of parts.slice(0, -1)) {
      folder += (folder ? '/' : '') + part;
      try { FS.mkdir(folder); } catch (e) { /* there already */ }
    }
    FS.writeFile(name, bytes);
  }
}

function showMessage(text) {
  const box = document.getElementById('message');
  box.textContent = text;
  box.style.display = text ? 'block' : 'none';
}

function freshCanvas() {
  const old = document.getElementById('canvas');
  const canvas = old.cloneNode(false);
  old.replaceWith(canvas);
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  return canvas;
}

async function run(words, given) {
  if (page.instance && page.status === null) {
    page.instance._nimbrel_stop_page();
  }
  page.lines = [];
  page.status = null;
  showMessage('');
  const canvas = freshCanvas();
  let gathered;
  try {
    gathered = await gatherFiles(words, given || []);
  } catch (e) {
    showMessage('Nimbrel could not ' + (FROM_FILE ? 'load' : 'fetch') + ' its data: ' + e.message + '\n' + SERVE_HINT);
    return;
  }
  if (gathered.refused.length > 0) {
    for (const line of gathered.refused) {
      console.error(line);
    }
    showMessage(gathered.refused.join('\n'));
    return;
  }
  const note = (line, isError) => {
    page.printed.push(line);
    if (isError) {
      page.lines.push(line);
      console.error(line);
    } else {
      console.log(line);
    }
  };
  page.instance = await createNimbrel({
    canvas,
    // From a file the wasm comes from nimbrel-file.js, which spares the program its fetch.
    wasmBinary: FROM_FILE ? (await embeddedFiles()).get(WASM) : undefined,
    print: (line) => note(line, false),
    printErr: (line) => note(line, true),
    onExit: (status) => {
      page.status = status;
      if (status !== 0) {
        showMessage(page.lines.join('\n') + '\n\nNimbrel ended with status ' + status + '.');
      }
    },
  });
  writeFiles(page.instance.FS, gathered.files);
  canvas.focus();
  try {
    page.instance.callMain(gathered.words);
  } catch (e) {
    if (e !== 'unwind' && !(e && e.name === 'ExitStatus')) {
      throw e;
    }
  }
}

// A recording dropped or picked replays in a new run, with the other words of the query kept.
async function replayFile(file) {
  const bytes = new Uint8Array(await file.arrayBuffer());
  const words = queryWords();
  const kept = [];
  for (let i = 0; i < words.length; ++i) {
    if (words[i] === '--replay' || words[i] === '--record') {
      ++i;
    } else if (words[i] !== '--check') {
      kept.push(words[i]);
    }
  }
  run(['--replay', file.name].concat(kept), [[file.name, bytes]]);
}

document.addEventListener('dragover', (e) => { e.preventDefault(); document.body.classList.add('dropping'); });
document.addEventListener('dragleave', () => document.body.classList.remove('dropping'));
document.addEventListener('drop', (e) => {
  e.preventDefault();
  document.body.classList.remove('dropping');
  if (e.dataTransfer.files.length > 0) {
    replayFile(e.dataTransfer.files[0]);
  }
});
document.getElementById('pick').addEventListener('change', (e) => {
  if (e.target.files.length > 0) {
    replayFile(e.target.files[0]);
  }
});

run(queryWords());
