// The web page in Debian's chromium, headless, driven by playwright-core, the
// page served from 127.0.0.1 by a server of the test's own. Each search the
// page makes is checked against kestrel's own palettes.tsv for the same files,
// each download against the command-line tools' results, and each place
// against the ROM's bytes; a screenshot of the page is kept after each step.
// Usage: node page.mjs WORKDIR DIST OUTDIR KESTREL WEAVER LYREBIRD OTHERS
// WORKDIR holds the files that the shell script made (page); OTHERS is the
// folder of other programs' files, which may be absent.
import { spawnSync } from 'node:child_process';
import { createServer } from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const [work, dist, out, kestrel, weaver, lyrebird, others] = process.argv.slice(2);
const kTypes = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm' };
const kTimingRuns = 11;

let failures = 0;
function fail(message) {
    console.log(`FAILED: ${message}`);
    failures += 1;
}
function check(condition, message) {
    if (!condition) {
        fail(message);
    }
    return condition;
}

// ---- the command line, in a fresh folder with standard input at its end

function runcli(tool, args, files) {
    const folder = fs.mkdtempSync(path.join(work, 'cli-'));
    for (const file of files) {
        fs.copyFileSync(file, path.join(folder, path.basename(file)));
    }
    const start = process.hrtime.bigint();
    const run = spawnSync(tool, args, { cwd: folder, stdio: ['ignore', 'pipe', 'pipe'], encoding: 'latin1' });
    const ms = Number(process.hrtime.bigint() - start) / 1e6;
    const read = (name) => (fs.existsSync(path.join(folder, name)) ? fs.readFileSync(path.join(folder, name)) : null);
    return { status: run.status, output: run.stdout, read, ms, folder };
}

function kestrelsearch(rom, have, part) {
    const args = [path.basename(rom), path.basename(have)];
    if (part) {
        args.push(part);
    }
    return runcli(kestrel, args, [rom, have]);
}

// The message of a run that kestrel stopped: after "ERROR. ", up to the terminate line.
function errormessage(output) {
    const at = output.indexOf('ERROR. ');
    return at < 0 ? '' : output.slice(at + 'ERROR. '.length, output.indexOf('\n\nProgram will terminate', at));
}
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const wordat = (bytes, at) => bytes[at] | (bytes[at + 1] << 8);

// ---- patches, applied by the tests' own reader (tests/console/applypatch)

const kApplyPatch = fileURLToPath(new URL('../console/applypatch', import.meta.url));

// The ROM that the patch makes of `source`, or null, the reader's word printed.
function applypatch(patch, source) {
    const target = `${patch}.applied`;
    const run = spawnSync('/usr/bin/python3', [kApplyPatch, patch, source, target], { encoding: 'utf8' });
    if (run.status !== 0) {
        console.log(run.stdout + run.stderr);
        return null;
    }
    return fs.readFileSync(target);
}

// ---- the page

function serve(folder) {
    const server = createServer((request, response) => {
        const name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
        const file = path.join(folder, name.endsWith('/') ? `${name}index.html` : name);
        if (!file.startsWith(folder) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
            response.writeHead(404).end();
            return;
        }
        response.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream' });
        response.end(fs.readFileSync(file));
    });
    return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// The chromium on the PATH, or where TINT_CHROMIUM says.
function chromiumpath() {
    if (process.env.TINT_CHROMIUM) {
        return process.env.TINT_CHROMIUM;
    }
    for (const folder of (process.env.PATH || '').split(path.delimiter)) {
        const candidate = path.join(folder, 'chromium');
        if (fs.existsSync(candidate)) {
            return candidate;
        }
    }
    return null;
}

let shots = 0;
async function screenshot(page, name) {
    shots += 1;
    const file = path.join(out, `${String(shots).padStart(2, '0')}-${name}.png`);
    await page.screenshot({ path: file, fullPage: true });
    console.log(`screenshot: ${file}`);
}

async function givefiles(page, rom, have) {
    await page.setInputFiles('#rom-file', rom);
    await page.setInputFiles('#have-file', have);
    await page.waitForFunction(() => !document.getElementById('search').disabled);
}

// The files dropped on the page at once, each taken by its name.
async function dropfiles(page, names) {
    const files = names.map((name) => ({ name: path.basename(name), bytes: [...fs.readFileSync(name)] }));
    await page.evaluate((files) => {
        const transfer = new DataTransfer();
        for (const file of files) {
            transfer.items.add(new File([new Uint8Array(file.bytes)], file.name));
        }
        document.querySelector('main').dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true }));
    }, files);
    const taken = files.map((file) => `${file.name} (${file.bytes.length} bytes)`);
    await page.waitForFunction((taken) => taken.every((text) => [document.getElementById('rom-name').textContent,
        document.getElementById('have-name').textContent].includes(text)), taken);
}

// The page's search, once it is asked for (`start`): its timing, message,
// palettes.tsv and the places it shows.
async function pagesearch(page, start = () => page.click('#search')) {
    // The whole click, in the page: from the button's click to the timing shown.
    await page.evaluate(() => {
        const timing = document.getElementById('timing');
        delete timing.dataset.ms;
        window.searchtimes = {};
        document.getElementById('search').addEventListener('click', () => { window.searchtimes.start = performance.now(); },
            { once: true });
        const shown = new MutationObserver(() => {
            if (timing.dataset.ms !== undefined) {
                window.searchtimes.end = performance.now();
                shown.disconnect();
            }
        });
        shown.observe(timing, { attributes: true });
    });
    await start();
    await page.waitForFunction(() => window.searchtimes.end !== undefined, null, { timeout: 60000 });
    return page.evaluate(async () => {
        const $ = (id) => document.getElementById(id);
        const shown = !$('places-section').hidden;
        return {
            ms: Number($('timing').dataset.ms),
            wall: window.searchtimes.end - window.searchtimes.start,
            build: $('timing').dataset.build,
            rounds: Number($('timing').dataset.rounds),
            message: $('message').textContent,
            report: $('report').textContent,
            tsv: shown ? await (await fetch($('tsv-download').href)).text() : null,
            places: [...document.querySelectorAll('.place')].map((place) => ({
                offset: place.dataset.offset,
                words: [...place.querySelectorAll('.swatch')].map((swatch) => parseInt(swatch.title, 16)),
                marked: [...place.querySelectorAll('.swatch')].map((swatch) => swatch.classList.contains('marked')),
            })),
        };
    });
}

// The offset of each line of palettes.tsv that names a place, and the one
// that its magpie command opens.
function tsvplaces(tsv) {
    const [head, ...lines] = tsv.split(/\r?\n/).filter((line) => line !== '');
    const columns = head.split('\t');
    return lines.map((line) => Object.fromEntries(line.split('\t').map((field, k) => [columns[k], field])))
        .filter((fields) => fields.offset && fields.command)
        .map((fields) => ({ ...fields, open: parseInt(fields.command.split(' ').pop().slice(1), 16) }));
}

// What the page shows that kestrel printed is what kestrel prints after its
// banner and the line that reads the file searched by, up to its message.
function samereport(what, found, cli) {
    const printed = new TextDecoder().decode(Buffer.from(cli.output, 'latin1'));
    const after = printed.slice(printed.indexOf('\n', printed.indexOf('reading ')) + 1);
    const shown = after.includes('ERROR. ') ? after.slice(0, after.indexOf('ERROR. ')) : after;
    const [pagelines, clilines] = [found.report.split('\n'), shown.split('\n')];
    const first = pagelines.findIndex((line, k) => line !== clilines[k]);
    check(found.report === shown, `${what}: the page shows another report than kestrel prints, from its line ${first + 1}: ` +
        `${JSON.stringify(pagelines[first])} where kestrel prints ${JSON.stringify(clilines[first])}`);
}

// The page's search equals kestrel's, and each place it shows holds, in
// the ROM, the words it shows; `row` gives a colour memory's words of a row.
function comparesearch(what, found, cli, rom, rowwords) {
    if (!check(found.tsv !== null, `${what}: the page shows no places (${found.message})`)) {
        return;
    }
    check(cli.status === 0, `${what}: kestrel ended with ${cli.status}`);
    samereport(what, found, cli);
    check(found.tsv === cli.read('palettes.tsv').toString('latin1'), `${what}: the page's palettes.tsv differs from kestrel's`);
    const expected = tsvplaces(found.tsv);
    check(found.places.length === expected.length && expected.length > 0,
        `${what}: the page shows ${found.places.length} places, palettes.tsv lists ${expected.length}`);
    const bytes = fs.readFileSync(rom);
    expected.forEach((place, k) => {
        const shown = found.places[k];
        if (!shown) {
            return;
        }
        check(shown.offset === place.offset, `${what}: place ${k + 1} is at ${shown.offset}, not ${place.offset}`);
        const truth = shown.words.map((_, slot) => wordat(bytes, place.open + 2 * slot));
        check(shown.words.join() === truth.join(), `${what}: the words shown at ${place.offset} are not the ROM's`);
        shown.marked.forEach((marked, slot) => {
            if (!marked) {
                return;
            }
            const word = truth[slot] & 0x7fff;
            if (place.holds !== undefined) {
                check(place.holds.split(' ').includes(word.toString(16).toUpperCase().padStart(4, '0')),
                    `${what}: colour ${slot} at ${place.offset} is marked but not among the colours found`);
            } else if (slot > 0) {
                // A whole row's place is marked from colour 0 on, as in
                // palettes.png, but its colour 0 is no evidence: a sprite's
                // row has it transparent, and the ROM may hold anything there.
                check(word === (rowwords(+place.row)[slot] & 0x7fff),
                    `${what}: colour ${slot} of row ${place.row} at x${place.open.toString(16)} is not the row's`);
            }
        });
    });
}

// Where the picture's pixels stand on the screen: the canvas's content box
// (its border left out), scrolled into view, and its scale.
function canvasbox(page) {
    return page.evaluate(() => {
        const canvas = document.getElementById('before');
        canvas.scrollIntoView();
        const box = canvas.getBoundingClientRect();
        return { left: box.left + canvas.clientLeft, top: box.top + canvas.clientTop, scale: canvas.clientWidth / canvas.width };
    });
}

async function download(page, button, folder) {
    const [file] = await Promise.all([page.waitForEvent('download'), page.click(button)]);
    const saved = path.join(folder, file.suggestedFilename());
    await file.saveAs(saved);
    return saved;
}

// ---- the steps

const file = (name) => path.join(work, name);
const browser = await chromium.launch({
    executablePath: chromiumpath(),
    args: ['--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'],
});
const server = await serve(path.resolve(dist));
const address = `http://127.0.0.1:${server.address().port}/`;
const context = await browser.newContext({ viewport: { width: 1200, height: 900 } });
const page = await context.newPage();
page.on('pageerror', (error) => fail(`the page threw ${error.message}`));
await page.goto(address);

// The demo's ROM and its screenshot, then its colours 5 and 10 edited as
// the demo edits them.
await givefiles(page, file('palettes.sfc'), file('before.png'));
const demo = await pagesearch(page);
comparesearch('the demo', demo, kestrelsearch(file('palettes.sfc'), file('before.png')), file('palettes.sfc'));
const firstplace = await page.textContent('.place .where');
check(/: \d+ of the \d+ colours, chance /.test(firstplace), `the first place says "${firstplace}", not its colours' count`);
check(demo.build === 'simd', `the page took the ${demo.build} module, not the one with vectors`);
await screenshot(page, 'demo-places');

await page.click('.place');
await page.waitForSelector('#editor:not([hidden])');
const edits = { 5: [96, 200, 248], 10: [240, 120, 16] };
for (const [slot, rgb] of Object.entries(edits)) {
    await page.fill(`.colour[data-slot="${slot}"] .picker`, '#' + rgb.map((c) => c.toString(16).padStart(2, '0')).join(''));
}
const fivebits = (v) => v >> 3;
const widen = (c) => (c << 3) | (c >> 2);
const original = fs.readFileSync(file('palettes.sfc'));
const kDemoPalette = 0x1001;
for (const [slot, rgb] of Object.entries(edits)) {
    const word = (wordat(original, kDemoPalette + 2 * slot) & 0x8000) | fivebits(rgb[0]) | (fivebits(rgb[1]) << 5) | (fivebits(rgb[2]) << 10);
    const shown = await page.inputValue(`.colour[data-slot="${slot}"] .word`);
    check(parseInt(shown, 16) === word, `colour ${slot}'s word shows ${shown}, not ${word.toString(16)}`);
    // The demo's grid: colour k in the cell of column k % 4, row k / 4, of 64 x 56 pixels.
    const pixel = await page.evaluate(([x, y]) => [...document.getElementById('after').getContext('2d').getImageData(x, y, 1, 1).data.slice(0, 3)],
        [(slot % 4) * 64 + 32, Math.floor(slot / 4) * 56 + 28]);
    const expected = rgb.map((c) => widen(fivebits(c)));
    check(pixel.join() === expected.join(), `colour ${slot}'s cell is drawn ${pixel} after the edit, not ${expected}`);
}
await screenshot(page, 'demo-edited');
check((await page.textContent('#after-caption')).includes('two rows share'),
    'the screenshot\'s after picture does not say that a colour shared by two rows changes in both');
// Before and after side by side where they fit.
const [before, after] = await page.evaluate(() => ['before', 'after'].map((id) => {
    const box = document.getElementById(id).getBoundingClientRect();
    return { left: box.left, right: box.right, top: box.top };
}));
check(after.left >= before.right && after.top === before.top, `before and after are not side by side: ${JSON.stringify([before, after])}`);
// The colour grid: 0-7 down the first column, 8-15 down the second.
const cells = await page.evaluate(() => [0, 7, 8].map((slot) => {
    const box = document.querySelector(`.colour[data-slot="${slot}"]`).getBoundingClientRect();
    return { x: box.left, y: box.top };
}));
check(cells[1].x === cells[0].x && cells[1].y > cells[0].y && cells[2].x > cells[0].x && cells[2].y === cells[0].y,
    `the colour grid does not run 0-7, then 8-15: ${JSON.stringify(cells)}`);
const downloads = fs.mkdtempSync(path.join(work, 'downloads-'));
const rom = await download(page, '#download-rom', downloads);
const patch = await download(page, '#download-bps', downloads);
const ips = await download(page, '#download-ips', downloads);
const saved = {};
for (const kind of ['tpl', 'gpl', 'pal']) {
    saved[kind] = await download(page, `#download-${kind}`, downloads);
}
const edited = fs.readFileSync(rom);
const woven = runcli(weaver, ['palettes.sfc', 'x1001'], [file('palettes.sfc'), saved.tpl]);
check(woven.status === 0, `weaver palettes.sfc x1001 with the page's palette.tpl ended with ${woven.status}`);
check(edited.equals(woven.read('palettes.sfc')), "the page's ROM differs from weaver's for the same palette.tpl");
const changed = [...edited].flatMap((byte, at) => (byte !== original[at] ? [at] : []));
const allowed = [5, 10].flatMap((slot) => [kDemoPalette + 2 * slot, kDemoPalette + 2 * slot + 1]);
check(changed.length > 0 && changed.every((at) => allowed.includes(at)),
    `the page's ROM changes bytes ${changed.map((at) => `x${at.toString(16)}`).join(' ')}, not only colours 5 and 10`);
const patched = applypatch(patch, file('palettes.sfc'));
check(patched !== null && patched.equals(edited), "the page's BPS patch, applied, does not give its ROM");
check(path.basename(patch) === 'palettes.bps', `the patch is named ${path.basename(patch)}`);
const ipspatched = applypatch(ips, file('palettes.sfc'));
check(path.basename(ips) === 'palettes.ips' && ipspatched !== null && ipspatched.equals(edited),
    "the page's IPS patch, applied, does not give its ROM");
for (const kind of ['gpl', 'pal']) {
    const converted = runcli(lyrebird, ['palette.tpl', `palette.${kind}`], [saved.tpl]);
    check(converted.status === 0 && fs.readFileSync(saved[kind]).equals(converted.read(`palette.${kind}`)),
        `the page's palette.${kind} differs from lyrebird's of its palette.tpl`);
}

// The scene's colour memory, as its CGRAM dump and as the RetroArch state.
// The words of a row of the colour memory in the dump `name`.
function rowsof(name) {
    const dump = fs.readFileSync(name);
    return (row) => [...Array(16).keys()].map((slot) => wordat(dump, 32 * row + 2 * slot));
}
const rowwords = rowsof(file('cgram.bin'));
for (const [what, have, shot] of [['the scene\'s CGRAM dump', 'cgram.bin', 'scene-cgram'], ['the scene\'s RetroArch state', 'scene.state', 'scene-state']]) {
    await dropfiles(page, [file(have), file('scene.sfc')]);
    const found = await pagesearch(page);
    comparesearch(what, found, kestrelsearch(file('scene.sfc'), file(have)), file('scene.sfc'), rowwords);
    // RZIP's chunks are all asked for in the first run, and inflated once:
    // the second run has every answer.
    const rounds = have === 'scene.state' ? 2 : 1;
    check(found.rounds === rounds, `${what}: kestrel ran ${found.rounds} times in the page, not ${rounds}`);
    await screenshot(page, shot);
}

// The state's screen in the page: drawn as the core drew its frame (every
// pixel at 5 bits a channel); a pixel pointed at names its row and colour, a
// click opens its row's place at that colour, and an edit of it recolours the
// pixels of that colour alone.
{
    await dropfiles(page, [file('scene.state'), file('scene.sfc')]);
    await pagesearch(page);
    await page.waitForSelector('#pixel-info:not([hidden])');
    const findings = JSON.parse(runcli(kestrel, ['--json', 'scene.sfc', 'scene.state'], [file('scene.sfc'), file('scene.state')]).output);
    const frame = [...fs.readFileSync(file('scene.png'))];
    const off = await page.evaluate(async (bytes) => {
        const bitmap = await createImageBitmap(new Blob([new Uint8Array(bytes)]), { colorSpaceConversion: 'none' });
        const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
        canvas.getContext('2d').drawImage(bitmap, 0, 0);
        const shot = canvas.getContext('2d').getImageData(0, 0, 256, 224).data;
        const drawn = document.getElementById('before').getContext('2d').getImageData(0, 0, 256, 224).data;
        let count = 0;
        for (let at = 0; at < drawn.length; at += 4) {
            count += [0, 1, 2].some((c) => drawn[at + c] >> 3 !== shot[at + c] >> 3) ? 1 : 0;
        }
        return count;
    }, frame);
    check(off === 0, `the scene state's screen in the page is ${off} pixels off the core's frame`);
    // A pixel of row 0, whose place is x1001.
    const target = findings.screen.pixels.findIndex((pixel) => (pixel & 0xf0) === 0 && (pixel & 0xff) !== 0);
    const [x, y] = [target % 256, Math.floor(target / 256)];
    const index = findings.screen.pixels[target] & 0xff;
    const at = await canvasbox(page);
    await page.mouse.move(at.left + (x + 0.5) * at.scale, at.top + (y + 0.5) * at.scale);
    const info = await page.textContent('#pixel-info');
    check(info.startsWith(`(${x}, ${y}): row 0, colour ${index}, `) && info.endsWith('at x1001 in the ROM'),
        `the pixel (${x}, ${y}) pointed at says "${info}"`);
    await page.mouse.click(at.left + (x + 0.5) * at.scale, at.top + (y + 0.5) * at.scale);
    await page.waitForSelector('#editor:not([hidden])');
    const opened = await page.evaluate(() => [document.getElementById('editor-heading').textContent,
        document.activeElement.closest('.colour')?.dataset.slot]);
    check(opened[0].endsWith('x1001') && opened[1] === String(index), `the click opened ${opened[0]} at colour ${opened[1]}`);
    const before = await page.evaluate(() => [...document.getElementById('before').getContext('2d').getImageData(0, 0, 256, 224).data]);
    await page.fill(`.colour[data-slot="${index}"] .word`, '0000');
    await page.press(`.colour[data-slot="${index}"] .word`, 'Tab');
    const after = await page.evaluate(() => [...document.getElementById('after').getContext('2d').getImageData(0, 0, 256, 224).data]);
    const changed = findings.screen.pixels.map((_, k) => [0, 1, 2].some((c) => before[4 * k + c] !== after[4 * k + c]));
    const ofcolour = findings.screen.pixels.map((pixel) => (pixel & 0xff) === index);
    check(changed.every((change, k) => change === ofcolour[k]),
        `the edit of colour ${index} changes ${changed.filter(Boolean).length} pixels, the colour has ${ofcolour.filter(Boolean).length}`);
    check((await page.textContent('#after-caption')).includes('edited colours alone'), "the state's after picture does not say it is exact");
    await screenshot(page, 'state-edited');
    // How long the page takes to redraw the screen from the edited colour
    // memory: the best of several edits (a figure for the benchmark, not a check).
    const redraws = [];
    for (const word of ['001F', '03E0', '7C00', '7FFF', '0000']) {
        await page.fill(`.colour[data-slot="${index}"] .word`, word);
        await page.press(`.colour[data-slot="${index}"] .word`, 'Tab');
        redraws.push(Number(await page.evaluate(() => document.getElementById('after').dataset.redrawms)));
    }
    console.log(`the state's screen redrawn in the page in ${Math.min(...redraws)} ms (best of ${redraws.length})`);
    await page.click('#reset-place');
}

// Two places of the scene edited, a word typed in each: the ROM changes
// those two words alone, each keeping its bit 15, and one patch makes both.
const scene = fs.readFileSync(file('scene.sfc'));
const typed = [[0x1001, 3, '1234'], [0x101f, 4, 'FEDC']];
for (const [offset, slot, word] of typed) {
    await page.click(`.place[data-offset="x${offset.toString(16).toUpperCase()}"]`);
    await page.fill(`.colour[data-slot="${slot}"] .word`, word);
    await page.press(`.colour[data-slot="${slot}"] .word`, 'Tab');
}
const sceneedited = fs.readFileSync(await download(page, '#download-rom', downloads));
const expected = Buffer.from(scene);
for (const [offset, slot, word] of typed) {
    const at = offset + 2 * slot;
    expected.writeUInt16LE((parseInt(word, 16) & 0x7fff) | (wordat(scene, at) & 0x8000), at);
}
check(sceneedited.equals(expected), "the scene's ROM with two places edited is not the ROM with those two words changed");
// The word field shows the colour, bit 15 left out.
const shownword = await page.inputValue('.colour[data-slot="4"] .word');
check(shownword === '7EDC', `the word typed as FEDC shows as ${shownword}, not its colour 7EDC`);
const scenepatched = applypatch(await download(page, '#download-bps', downloads), file('scene.sfc'));
check(scenepatched !== null && scenepatched.equals(expected), "the scene's patch of two places does not make both edits");

// The places that carry edits are marked; a change undone, a colour put back
// by its swatch, a place reset: none is marked any more.
const editedplaces = () => page.$$eval('.place.edited', (places) => places.map((place) => place.dataset.offset).join());
check(await editedplaces() === 'x1001,x101F', `the places marked edited are ${await editedplaces()}`);
check((await page.textContent('#carried')).includes('x1001, x101F'), 'the downloads do not say which places they carry');
await page.click('#undo');
const undone = await page.inputValue('.colour[data-slot="4"] .word');
check(parseInt(undone, 16) === (wordat(scene, 0x101f + 8) & 0x7fff), `colour 4 at x101F shows ${undone} after the undo`);
check(await editedplaces() === 'x1001', `after the undo the places marked edited are ${await editedplaces()}`);
await page.click('.place[data-offset="x1001"]');
await page.click('.colour[data-slot="3"] .was');
check(await editedplaces() === '', `after colour 3 was put back the places marked edited are ${await editedplaces()}`);
await page.fill('.colour[data-slot="2"] .word', '0000');
await page.press('.colour[data-slot="2"] .word', 'Tab');
check(await editedplaces() === 'x1001', 'a colour changed does not mark its place');
await page.click('#reset-place');
const reset = await page.inputValue('.colour[data-slot="2"] .word');
check(parseInt(reset, 16) === (wordat(scene, 0x1001 + 4) & 0x7fff) && await editedplaces() === '',
    `after the reset colour 2 shows ${reset} and the places marked edited are ${await editedplaces()}`);

// A part of the scene's screenshot drawn with the mouse: its top band.
await givefiles(page, file('scene.sfc'), file('scene.png'));
const canvas = await page.locator('#before').boundingBox();
const scale = canvas.width / 256;
await page.mouse.move(canvas.x + 0.5 * scale, canvas.y + 0.5 * scale);
await page.mouse.down();
await page.mouse.move(canvas.x + 128 * scale, canvas.y + 30 * scale);
await page.mouse.move(canvas.x + 255.5 * scale, canvas.y + 55.5 * scale);
await page.mouse.up();
const drawn = await page.inputValue('#part');
if (check(drawn === '256x56+0+0', `the box drawn on the scene's top band is ${drawn}`)) {
    const found = await pagesearch(page);
    comparesearch('the top band drawn', found, kestrelsearch(file('scene.sfc'), file('scene.png'), drawn), file('scene.sfc'));
    await screenshot(page, 'scene-part-drawn');
}

// A box drawn at several sizes of the picture on the screen is the box of
// the picture's own pixels, in its lower rows too (the canvas's border no
// part of its scale): pixel (10, 200) to pixel (20, 223).
for (const width of [256, 512, 700]) {
    await page.evaluate((width) => { document.getElementById('before').style.width = `${width}px`; }, width);
    const at = await canvasbox(page);
    await page.mouse.move(at.left + 10.5 * at.scale, at.top + 200.5 * at.scale);
    await page.mouse.down();
    await page.mouse.move(at.left + 20.5 * at.scale, at.top + 223.5 * at.scale);
    await page.mouse.up();
    const box = await page.inputValue('#part');
    check(box === '11x24+10+200', `the box drawn on the picture ${width} pixels wide is ${box}, not 11x24+10+200`);
}
await page.evaluate(() => { document.getElementById('before').style.width = ''; });

// A file taken, even the same one again, clears what the last search showed.
await page.fill('#part', '');
await pagesearch(page);
await page.setInputFiles('#have-file', file('scene.png'));
await page.waitForFunction(() => document.getElementById('report-details').hidden);
const cleared = await page.evaluate(() => ({
    summary: document.getElementById('summary').textContent,
    places: document.getElementById('places-section').hidden,
    report: document.getElementById('report-details').hidden,
}));
check(cleared.summary === '' && cleared.places && cleared.report,
    `the same screenshot taken again leaves the last search showing: ${JSON.stringify(cleared)}`);

// A search that finds nothing says so as its result, not as an error.
await givefiles(page, file('palettes.sfc'), path.join(work, 'big', 'screen.png'));
const nothing = await pagesearch(page);
const noplaces = await page.evaluate(() => !document.getElementById('noplaces').hidden);
check(nothing.message === '' && noplaces, `a search that finds nothing shows "${nothing.message}" as an error`);

// Files and a part that kestrel refuses: the page says what kestrel says.
for (const [have, part, shot] of [['shot.jpg', '', 'jpeg-refused'], ['cut.png', '', 'cut-png-refused'],
    ['before.png', '300x10+0+0', 'part-refused']]) {
    await givefiles(page, file('palettes.sfc'), file(have));
    const atonce = await page.textContent('#message');
    if (part) {
        await page.fill('#part', part);
    }
    const found = await pagesearch(page);
    const cli = kestrelsearch(file('palettes.sfc'), file(have), part);
    // A file that kestrel cannot search by is said at once, as kestrel says it.
    if (have === 'shot.jpg' || have === 'cut.png') {
        check(atonce === errormessage(cli.output), `the page says "${atonce}" of ${have} when it is taken`);
    }
    const what = part ? `${have} ${part}` : have;
    check(cli.status === 1 && errormessage(cli.output) !== '', `kestrel took ${what}`);
    check(found.message === errormessage(cli.output),
        `the page says "${found.message}" of ${what}, kestrel "${errormessage(cli.output)}"`);
    check(found.tsv === null, `the page shows places for ${what}`);
    samereport(what, found, cli);
    await screenshot(page, shot);
}

// The savestates (compressed with zlib and gzip) and palette files of other
// programs, where they are kept beside the checkout: the page reads them as
// kestrel does.
for (const kind of ['states', 'palettes']) {
    const folder = path.join(others, kind);
    if (!fs.existsSync(folder)) {
        console.log(`skipped: the ${kind} of other programs (${folder} is absent)`);
        continue;
    }
    const names = fs.readdirSync(folder).filter((name) => !name.endsWith('.md') && fs.statSync(path.join(folder, name)).isFile());
    for (const name of names.sort()) {
        await givefiles(page, file('scene.sfc'), path.join(folder, name));
        const found = await pagesearch(page);
        const cli = kestrelsearch(file('scene.sfc'), path.join(folder, name));
        samereport(name, found, cli);
        const table = cli.read('palettes.tsv');
        check(found.tsv === (table === null ? null : table.toString('latin1')), `${name}: the page's palettes.tsv differs from kestrel's`);
    }
}

// The keyboard alone: to the search, to a place, into it and a colour changed.
await page.goto(address);
await givefiles(page, file('palettes.sfc'), file('before.png'));
await page.locator('body').focus();
async function tabto(test, what) {
    for (let presses = 0; presses < 80; ++presses) {
        await page.keyboard.press('Tab');
        if (await page.evaluate(test)) {
            return true;
        }
    }
    return check(false, `the keyboard reaches no ${what}`);
}
if (await tabto(() => document.activeElement.id === 'search', 'search button')) {
    const found = await pagesearch(page, () => page.keyboard.press('Enter'));
    check(found.places.length > 0, 'the search asked for by the keyboard shows no places');
}
if (await tabto(() => document.activeElement.classList.contains('place'), 'place')) {
    await page.keyboard.press('Enter');
    await page.waitForSelector('#editor:not([hidden])');
    // The colour grid is one Tab stop, colour 0's word; the arrows move within it.
    const focused = () => page.evaluate(() => document.activeElement.getAttribute('aria-label'));
    // From the heading: Undo, Reset this place, then the grid.
    for (let presses = 0; presses < 3; ++presses) {
        await page.keyboard.press('Tab');
    }
    check(await focused() === 'Colour 0 word', `the third Tab from the editor's heading reaches ${await focused()}, not colour 0's word`);
    for (const [key, label] of [['ArrowUp', 'Colour 0 word'], ['ArrowRight', 'Colour 0 red'], ['ArrowLeft', 'Colour 0 word'],
        ['ArrowDown', 'Colour 1 word'], ['ArrowDown', 'Colour 2 word'], ['ArrowRight', 'Colour 2 red'], ['ArrowRight', 'Colour 2 green'],
        ['ArrowRight', 'Colour 2 blue'], ['ArrowRight', 'Colour 10: back to'], ['ArrowLeft', 'Colour 2 blue']]) {
        await page.keyboard.press(key);
        check((await focused()).startsWith(label), `${key} in the colour grid reached ${await focused()}, not ${label}`);
    }
    await page.keyboard.press('Tab');
    const left = await page.evaluate(() => document.activeElement.id);
    check(left === 'download-rom', `one Tab from the colour grid reaches ${left}, not the ROM's download`);
    await page.keyboard.press('Shift+Tab');
    check(await focused() === 'Colour 2 blue', `Shift+Tab back into the grid reaches ${await focused()}, not the field left`);
    for (const key of ['ArrowLeft', 'ArrowLeft', 'ArrowLeft', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowRight']) {
        await page.keyboard.press(key);
    }
    if (check(await focused() === 'Colour 5 red', `the arrows reached ${await focused()}, not colour 5's red`)) {
        const before = parseInt(await page.inputValue('.colour[data-slot="5"] .word'), 16);
        await page.keyboard.press('ArrowDown');
        const after = parseInt(await page.inputValue('.colour[data-slot="5"] .word'), 16);
        check(after === before - 1, `ArrowDown on colour 5's red made ${after.toString(16)} of ${before.toString(16)}`);
        check(await page.$eval('.colour[data-slot="5"]', (row) => row.classList.contains('changed')), 'colour 5 is not marked changed');
    }
}
await screenshot(page, 'keyboard');

// A phone and a tablet, by touch: a part drawn with a finger, the places
// and the editor within the screen's width, every control 44 px high or more.
for (const [device, viewport] of [['phone', { width: 390, height: 844 }], ['tablet', { width: 820, height: 1180 }]]) {
    const touch = await browser.newContext({ viewport, hasTouch: true, isMobile: true });
    const tablet = await touch.newPage();
    tablet.on('pageerror', (error) => fail(`the page threw ${error.message} on a ${device}`));
    await tablet.goto(address);
    await givefiles(tablet, file('scene.sfc'), file('scene.png'));
    const at = await canvasbox(tablet);
    const cdp = await touch.newCDPSession(tablet);
    const point = (x, y) => [{ x: at.left + (x + 0.5) * at.scale, y: at.top + (y + 0.5) * at.scale }];
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(0, 0) });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(100, 30) });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(255, 55) });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await tablet.waitForFunction(() => document.getElementById('part').value !== '');
    const drawn = await tablet.inputValue('#part');
    check(drawn === '256x56+0+0', `the box drawn by touch on a ${device} is ${drawn}`);
    await tablet.fill('#part', '');
    await pagesearch(tablet);
    await tablet.click('.place');
    await tablet.waitForSelector('#editor:not([hidden])');
    const fit = await tablet.evaluate(() => {
        const width = document.documentElement.clientWidth;
        const controls = [...document.querySelectorAll('button, input, select')]
            .filter((control) => control.offsetParent !== null)
            .map((control) => ({ id: control.id || control.className, height: control.getBoundingClientRect().height }));
        return { width, scroll: document.documentElement.scrollWidth, small: controls.filter((c) => c.height < 44) };
    });
    check(fit.scroll <= fit.width, `the page is ${fit.scroll} px wide on a ${device} of ${fit.width}`);
    check(fit.small.length === 0, `controls under 44 px on a ${device}: ${JSON.stringify(fit.small.slice(0, 5))}`);
    await screenshot(tablet, `${device}-editor`);
    await touch.close();
}

// A ROM of 4 MiB with the benchmark's screen of 80 colours and CGRAM dump:
// the page's search (the module with vectors and the one without) beside
// kestrel's whole run on the command line, each the median of its runs.
const timings = [];
for (const have of ['screen.png', 'cgram.bin']) {
    const big = path.join(work, 'big', 'big.sfc');
    const bighave = path.join(work, 'big', have);
    const cli = [];
    let reference = null;
    for (let run = 0; run < kTimingRuns; ++run) {
        const result = kestrelsearch(big, bighave);
        cli.push(result.ms);
        reference = result;
    }
    const row = { have, cli: median(cli) };
    for (const build of ['simd', 'plain']) {
        await page.goto(`${address}?build=${build}`);
        await givefiles(page, big, bighave);
        // Each fraction that the progress bar is given.
        await page.evaluate(() => {
            const bar = document.getElementById('progress');
            const value = Object.getOwnPropertyDescriptor(HTMLProgressElement.prototype, 'value');
            window.progressgiven = [];
            Object.defineProperty(bar, 'value', {
                get: () => value.get.call(bar),
                set: (fraction) => { window.progressgiven.push(fraction); value.set.call(bar, fraction); },
            });
        });
        const runs = [await pagesearch(page)];
        const given = await page.evaluate(() => window.progressgiven);
        check(given.length > 2 && given.every((fraction, k) => k === 0 || fraction >= given[k - 1]) && given.at(-1) === 1,
            `the progress bar of the search of 4 MiB with ${have} went ${given.join(' ')}`);
        while (runs.length < kTimingRuns) {
            runs.push(await pagesearch(page));
        }
        comparesearch(`the 4 MiB ROM with ${have}, ${build}`, runs[0], reference, big, rowsof(path.join(work, 'big', 'cgram.bin')));
        check(runs[0].build === build, `?build=${build} took the ${runs[0].build} module`);
        row[build] = median(runs.map((r) => r.ms));
        row[`${build}wall`] = median(runs.map((r) => r.wall));
    }
    timings.push(row);
}
const lines = ['4 MiB ROM (makebenchrom romlike)  kestrel  page, vectors (whole click)  page, no vectors (whole click)'];
for (const row of timings) {
    lines.push(`${row.have.padEnd(33)}  ${row.cli.toFixed(1)} ms  ${row.simd.toFixed(1)} ms (${row.simdwall.toFixed(0)} ms) ` +
        `${(row.simd / row.cli).toFixed(2)}x  ${row.plain.toFixed(1)} ms (${row.plainwall.toFixed(0)} ms) ${(row.plain / row.cli).toFixed(2)}x`);
}
fs.writeFileSync(path.join(out, 'timings.txt'), lines.join('\n') + '\n');
console.log(lines.join('\n'));

await browser.close();
server.close();
console.log(failures === 0 ? 'passed' : `${failures} failures`);
process.exit(failures === 0 ? 0 : 1);
