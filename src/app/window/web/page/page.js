// Starts Nimbrel in the page: the program's options come from the page's query
// (index.html?args=-v1, or ?args=--replay%20r.nrec%20--exit-at-end: the words joined by spaces
// and URL-encoded); its data and the files named with --replay and -o are fetched from beside the
// page (or by their URL) into the program's file system first. What the program prints goes to
// the browser's console line by line; a recording dropped on the page or picked with the button
// is replayed by a new run of the program.
'use strict';

// The options that name a file the program reads.
const FILE_OPTIONS = ['--replay', '-o'];
const DATA_FILES = ['Resources/objects.txt', 'Resources/skybox-clouds.bmp'];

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

// The name a fetched file takes in the program's file system: its own path beside the page, or
// the last part of its URL.
function localName(word) {
  if (/^[a-z]+:\/\//i.test(word)) {
    const path = new URL(word).pathname;
    return decodeURIComponent(path.substring(path.lastIndexOf('/') + 1)) || 'download';
  }
  return word;
}

// Fetches what the words name; returns the words with URLs replaced by local names, and the files.
async function gatherFiles(words, given) {
  const files = new Map(given);
  for (const name of DATA_FILES) {
    files.set(name, await fetchBytes(name));
  }
  const out = words.slice();
  for (let i = 0; i + 1 < out.length; ++i) {
    if (FILE_OPTIONS.includes(out[i]) && !files.has(out[i + 1])) {
      const word = out[i + 1];
      const name = localName(word);
      try {
        files.set(name, await fetchBytes(word));
      } catch (e) {
        // The program says what it says of a file that is not there.
        console.warn('Nimbrel: could not fetch ' + word + ' (' + e.message + ')');
      }
      out[i + 1] = name;
    }
  }
  return { words: out, files };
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
    showMessage('Nimbrel could not fetch its data: ' + e.message +
                '\nServe this folder with a web server, for example: python3 -m http.server -d dist/web');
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
