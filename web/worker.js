// Runs the tools for the page, away from its thread: each run a fresh
// instance of the tool's WebAssembly module, its files in the module's
// memory, its printed lines and the files it wrote sent back.
'use strict';

// A module of one function that returns a vector: valid only where the
// browser has WebAssembly's 128-bit vectors.
const kVectorProbe = new Uint8Array([
    0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 0x60, 0, 1, 0x7b, 3, 2, 1, 0, 10, 8, 1, 6, 0, 0x41, 0, 0xfd, 0x0f, 0x0b,
]);
// The page's address may ask for the module without vectors (?build=plain),
// for the benchmark and bug reports, as TINT_SIMD does for the command line.
const kBuild = new URLSearchParams(self.location.search).get('build') === 'plain' || !WebAssembly.validate(kVectorProbe)
    ? 'plain' : 'simd';
const kTools = ['kestrel', 'magpie', 'weaver', 'lyrebird'];
// A run asks for the compressed streams it meets; one found inside an
// inflated stream is asked for in the next round: at most this many.
const kMostRounds = 8;
const kFolder = '/work';

importScripts('inflating.js');
for (const tool of kTools) {
    importScripts(`${kBuild}/${tool}.js`);
}

const compiled = new Map();
function compiledmodule(tool) {
    if (!compiled.has(tool)) {
        compiled.set(tool, fetch(`${kBuild}/${tool}.wasm`)
            .then((response) => response.arrayBuffer())
            .then((bytes) => WebAssembly.compile(bytes)));
    }
    return compiled.get(tool);
}

// One run of `tool` with `args`, `files` written first; `answers` are the
// streams inflated so far, and those the run asks for that are not among
// them are added to `asked` (common/formats/inflate_browser.cpp).
async function runonce(tool, args, files, answers, asked, onprogress) {
    const lines = [];
    const wasm = await compiledmodule(tool);
    const module = await self[tool]({
        noInitialRun: true,
        print: (line) => lines.push(line),
        printErr: (line) => lines.push(line),
        // Standard input at its end, as the tools are given it in scripts.
        stdin: () => null,
        instantiateWasm(imports, receive) {
            WebAssembly.instantiate(wasm, imports).then((instance) => receive(instance, wasm));
            return {};
        },
        preRun: [(instance) => { instance.ENV.NO_COLOR = '1'; }],
        onprogress,
        ...inflatinghooks(answers, asked),
    });
    module.FS.mkdir(kFolder);
    module.FS.chdir(kFolder);
    for (const [name, bytes] of Object.entries(files)) {
        module.FS.writeFile(name, bytes);
    }
    const start = performance.now();
    const status = module.callMain(args);
    const ms = performance.now() - start;
    const written = {};
    for (const name of module.FS.readdir(kFolder)) {
        const path = `${kFolder}/${name}`;
        if (name === '.' || name === '..' || !module.FS.isFile(module.FS.stat(path).mode)) {
            continue;
        }
        // Emscripten's umask starts as 0777, which leaves the files that the
        // tools write with no permission at all: they are read all the same.
        module.FS.chmod(path, 0o644);
        const bytes = module.FS.readFile(path);
        if (!(name in files) || !samebytes(files[name], bytes)) {
            written[name] = bytes;
        }
    }
    return { status, output: lines.join('\n'), files: written, ms, build: kBuild };
}

async function run(tool, args, files, onprogress) {
    const answers = [];
    for (let round = 1; ; ++round) {
        const asked = [];
        const result = await runonce(tool, args, files, answers, asked, onprogress);
        if (asked.length === 0 || round === kMostRounds) {
            return { ...result, rounds: round };
        }
        await answerall(answers, asked);
    }
}

// { id, tool, args, files }: the run's { id, status, output, files, ms },
// and { id, progress } on the way.
self.onmessage = async (event) => {
    const { id, tool, args, files } = event.data;
    const onprogress = (fraction) => self.postMessage({ id, progress: fraction });
    try {
        self.postMessage({ id, ...(await run(tool, args, files, onprogress)) });
    } catch (error) {
        self.postMessage({ id, status: -1, output: String(error), files: {}, ms: 0, build: kBuild });
    }
};
