// The page: the files taken, kestrel's search run in the worker, its places
// shown, a place's colours edited, and the edit downloaded as weaver, magpie
// and lyrebird make it. The tools' own rules (a ROM's name, a part of a
// picture, what a file is, palette.tpl, colour words) it asks of their core
// (tintcore.js, web/core/core.cpp), once that is loaded.
'use strict';

const kColours = 16;
const kBit15 = 0x8000;
const kColourBits = 0x7fff;

let core = null;
// The streams of a compressed savestate that the core has asked for while
// redrawing its screen, and those inflated (web/inflating.js).
const streams = { answers: [], asked: [] };
const ready = tintcore(inflatinghooks(streams.answers, streams.asked)).then((module) => { core = module; });

const $ = (id) => document.getElementById(id);

// ---- the worker: each run a message, its replies told apart by its id

const worker = new Worker(`worker.js${location.search}`);
const runs = new Map();
let lastrun = 0;
worker.onmessage = (event) => {
    const reply = event.data;
    const run = runs.get(reply.id);
    if (!('status' in reply)) {
        run.onprogress(reply.progress);
        return;
    }
    runs.delete(reply.id);
    run.resolve(reply);
};

// The tool's run: { status, output, files (those it wrote or changed), ms }.
function runtool(tool, args, files, onprogress = () => {}) {
    return new Promise((resolve) => {
        const id = ++lastrun;
        runs.set(id, { resolve, onprogress });
        worker.postMessage({ id, tool, args, files });
    });
}

// ---- colour words, as the core shows them: widened by bit replication

const hex4 = (word) => word.toString(16).toUpperCase().padStart(4, '0');
const cssof = (word) => '#' + core.rgbof(word).map((c) => c.toString(16).padStart(2, '0')).join('');
const offsettext = (offset) => 'x' + offset.toString(16).toUpperCase();

// ---- what the page holds

const state = {
    rom: null, // { name, bytes }
    have: null, // { name, bytes }
    picture: null, // ImageData of the screenshot, where it is one
    screen: null, // of a state: the findings' screen (each pixel's CGRAM index and layer)
    places: [],
    edits: new Map(), // place offset -> its 16 words as edited
    originals: new Map(), // place offset -> its 16 words in the ROM
    history: [], // each change: { offset, slot, word before it }
    rows: [], // the open place's colour rows
    open: null, // the place being edited
};

function showmessage(text) {
    $('message').textContent = text;
}

// The lines of a tool's output that say what went wrong.
const errorlines = (output) => output.split('\n').filter((line) => line.startsWith('ERROR.')).join('\n');

// kestrel's findings (kestrel --json), or null where its output is none.
function findingsof(output) {
    try {
        return JSON.parse(output);
    } catch (error) {
        return null;
    }
}

// ---- files

async function takefile(file, slot) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    const taken = { name: file.name.replace(/[/\\]/g, '_'), bytes };
    if (slot === 'rom') {
        state.rom = taken;
        $('rom-name').textContent = `${taken.name} (${bytes.length} bytes)`;
    } else {
        state.have = taken;
        $('have-name').textContent = `${taken.name} (${bytes.length} bytes)`;
        // What the file is, and why kestrel cannot search by it, said at once.
        const input = core.inputof(taken.name, bytes);
        showmessage(input.message || '');
        await showpicture(input.kind === 'picture' ? bytes : null);
    }
    state.edits.clear();
    state.originals.clear();
    state.history = [];
    clearsearch();
    $('search').disabled = !(state.rom && state.have);
}

// Everything the last search showed: its summary, timing, report, places
// and editor (a file changed, or a search begins).
function clearsearch() {
    closeplaces();
    state.screen = null;
    $('pixel-info').hidden = true;
    $('summary').textContent = '';
    $('timing').textContent = '';
    $('report').textContent = '';
    $('report-details').hidden = true;
    $('noplaces').hidden = true;
}

// The picture's bytes, or null for a file that is none.
async function showpicture(bytes) {
    state.picture = null;
    $('part').value = '';
    $('picture-panel').hidden = true;
    if (!bytes) {
        return;
    }
    let bitmap;
    try {
        // The pixels as the file holds them, as kestrel reads them: a
        // gamma or colour profile of the file is not applied.
        bitmap = await createImageBitmap(new Blob([bytes]), { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
    } catch (error) {
        return; // kestrel tells what is wrong with it
    }
    for (const canvas of [$('before'), $('after')]) {
        canvas.width = bitmap.width;
        canvas.height = bitmap.height;
    }
    const context = $('before').getContext('2d');
    context.drawImage(bitmap, 0, 0);
    state.picture = context.getImageData(0, 0, bitmap.width, bitmap.height);
    $('picture-panel').hidden = false;
}

// The box of the part typed or drawn, to outline it: { w, h, x, y } in the
// picture's pixels, or null where it is none that kestrel takes.
function partbox() {
    const text = $('part').value.trim();
    const part = text ? core.partof(text, state.picture.width, state.picture.height) : {};
    return 'width' in part ? { w: part.width, h: part.height, x: part.x, y: part.y } : null;
}

function drawpicture() {
    if (!state.picture) {
        return;
    }
    const context = $('before').getContext('2d');
    context.putImageData(state.picture, 0, 0);
    const part = partbox();
    if (part) {
        context.strokeStyle = '#ff0';
        context.lineWidth = 1;
        context.setLineDash([3, 2]);
        context.strokeRect(part.x + 0.5, part.y + 0.5, Math.max(part.w - 1, 0), Math.max(part.h - 1, 0));
    }
}

// Drawing a box with the mouse, a finger or a pen, in the picture's pixels:
// the canvas's border is no part of its scale.
function pictureat(event) {
    const canvas = $('before');
    const box = canvas.getBoundingClientRect();
    const left = box.left + canvas.clientLeft;
    const top = box.top + canvas.clientTop;
    const x = Math.floor(((event.clientX - left) * canvas.width) / canvas.clientWidth);
    const y = Math.floor(((event.clientY - top) * canvas.height) / canvas.clientHeight);
    return [Math.min(Math.max(x, 0), canvas.width - 1), Math.min(Math.max(y, 0), canvas.height - 1)];
}

let drawnfrom = null;
function startbox(event) {
    if (state.screen) {
        return;
    }
    $('before').setPointerCapture(event.pointerId);
    drawnfrom = pictureat(event);
}
function growbox(event) {
    if (state.screen) {
        showpixel(event);
        return;
    }
    if (!drawnfrom) {
        return;
    }
    const [x, y] = pictureat(event);
    const left = Math.min(x, drawnfrom[0]);
    const top = Math.min(y, drawnfrom[1]);
    $('part').value = `${Math.abs(x - drawnfrom[0]) + 1}x${Math.abs(y - drawnfrom[1]) + 1}+${left}+${top}`;
    drawpicture();
}
function endbox(event) {
    growbox(event);
    drawnfrom = null;
}

// ---- the search

async function search() {
    const args = ['--json', state.rom.name, state.have.name];
    // The part as typed: kestrel says what is wrong with it.
    const part = $('part').value.trim();
    if (part) {
        args.push(part);
    }
    const files = { [state.rom.name]: state.rom.bytes, [state.have.name]: state.have.bytes };
    clearsearch();
    showmessage('');
    $('search').disabled = true;
    $('progress').hidden = false;
    $('progress').value = 0;
    $('timing').textContent = 'Searching...';
    const result = await runtool('kestrel', args, files, (fraction) => { $('progress').value = fraction; });
    $('progress').hidden = true;
    $('search').disabled = false;
    const found = findingsof(result.output);
    $('report').textContent = found ? found.text : result.output;
    $('report-details').hidden = false;
    // What kestrel told of the two files: "scene.state: RetroArch savestate of ...".
    $('summary').textContent = found ? [found.input, found.rom].filter(Boolean).map((told) => told.told.trim()).join('\n') : '';
    $('timing').dataset.ms = result.ms.toFixed(1);
    $('timing').dataset.build = result.build;
    $('timing').dataset.rounds = result.rounds;
    if (result.status !== 0 || !found || found.problem) {
        $('timing').textContent = '';
        showmessage(found && found.problem ? found.problem.message : `kestrel ended with status ${result.status}.`);
        return;
    }
    const build = result.build === 'simd' ? "with WebAssembly's vectors" : "without WebAssembly's vectors";
    $('timing').textContent = `Searched in ${Math.round(result.ms)} ms, ${build}.`;
    const table = new TextDecoder().decode(result.files['palettes.tsv']);
    $('tsv-download').href = URL.createObjectURL(new Blob([table], { type: 'text/tab-separated-values' }));
    state.places = found.places.map(placeof);
    showplaces();
    if (found.screen) {
        await showscreen(found.screen);
    }
}

// ---- the screen that a state draws

const kLayerNames = ['the backdrop', 'BG1', 'BG2', 'BG3', 'BG4', 'an object'];

// A picture of the screen's colours, a word a pixel as the console shows it.
function screenimage(screen, colours) {
    const image = new ImageData(screen.width, screen.height);
    colours.forEach((word, k) => {
        const [red, green, blue] = core.rgbof(word);
        image.data.set([red, green, blue, 255], 4 * k);
    });
    return image;
}

// The state's screen redrawn by the core with the colour memory `words`;
// its compressed streams are inflated before (redrawable).
function redrawn(words) {
    return core.screenwords(state.have.name, state.have.bytes, words);
}

// Answers the streams that the core asks for to redraw the state's screen,
// round by round, so that the redraws of the edits that follow are at once.
async function redrawable() {
    const kMostRounds = 8;
    streams.answers.length = 0;
    for (let round = 0; round < kMostRounds; ++round) {
        redrawn(state.screen.cgram);
        if (streams.asked.length === 0) {
            return;
        }
        await answerall(streams.answers, streams.asked);
    }
}

async function showscreen(screen) {
    state.screen = screen;
    await redrawable();
    for (const canvas of [$('before'), $('after')]) {
        canvas.width = screen.width;
        canvas.height = screen.height;
    }
    state.picture = screenimage(screen, screen.colours);
    $('before').getContext('2d').putImageData(state.picture, 0, 0);
    $('picture-panel').hidden = false;
    $('pixel-info').hidden = false;
}

// The pixel of the state's screen under the pointer: its row, colour number,
// word and layer, and the place of its row; a direct colour is of no row.
const kDirectColour = 1 << 11;
const kLayerBits = 7;

function pixelof(event) {
    const [x, y] = pictureat(event);
    const pixel = state.screen.pixels[y * state.screen.width + x];
    const index = pixel & 0xff;
    const row = index >> 4;
    const colour = index & 15;
    const direct = (pixel & kDirectColour) !== 0;
    const place = direct ? undefined : state.places.find((p) => p.row === row && colour >= p.first && colour <= p.last);
    const shown = state.screen.colours[y * state.screen.width + x];
    return { x, y, index, row, colour, layer: kLayerNames[(pixel >> 8) & kLayerBits], place, direct, shown };
}

function showpixel(event) {
    const pixel = pixelof(event);
    if (pixel.direct) {
        $('pixel-info').textContent = `(${pixel.x}, ${pixel.y}): a direct colour, ${hex4(pixel.shown)}, ` +
            `${pixel.layer}, of no row`;
        return;
    }
    const where = pixel.place ? `, at ${offsettext(pixel.place.open)} in the ROM` : ', found nowhere in the ROM';
    $('pixel-info').textContent = `(${pixel.x}, ${pixel.y}): row ${pixel.row}, colour ${pixel.colour}, ` +
        `${hex4(state.screen.cgram[pixel.index] & kColourBits)}, ${pixel.layer}${where}`;
}

// A click opens the place of the pixel's row at its colour.
function openpixel(event) {
    const pixel = pixelof(event);
    if (!pixel.place) {
        return;
    }
    openplace(pixel.place);
    $(`colours`).querySelector(`.colour[data-slot="${pixel.colour}"] .word`).focus();
}

// How many of the colours searched for a place holds: "14 of the 29 colours",
// "13 of its 15 colours in 2 pieces".
function countsof(found) {
    if (found.kind === 'window') {
        return `${found.held} of the ${found.colours} colours`;
    }
    return found.kind === 'whole' ? 'whole' : `${found.found} of its 15 colours in ${found.pieces} pieces`;
}

// The table that a window stands in, as kestrel reports it; or why its
// slots may not be the game's.
function tableof(found) {
    if (found.kind !== 'window') {
        return '';
    }
    if (found.table) {
        const kind = found.table.kind === 'rows' ? '16-colour rows' : '15-colour records';
        return `in a table of ${kind} from ${offsettext(found.table.first)}`;
    }
    if (found.held >= 15) {
        return '';
    }
    return found.lined ? 'no table around' : 'its slots are a guess';
}

// A place of kestrel's findings: a screenshot's window or a colour memory's
// whole row or piece. Each opens where magpie takes out its 16 words, which
// the findings give with the slots that hold what was searched for.
function placeof(found) {
    const label = found.kind === 'window' ? `${found.rank}.`
        : found.kind === 'whole' ? `Row ${found.row}` : `Row ${found.row}, colours ${found.first}-${found.last}`;
    const marked = new Set(found.marked);
    return {
        label,
        counts: countsof(found),
        table: tableof(found),
        row: found.row,
        first: found.first,
        last: found.last,
        offset: offsettext(found.offset),
        address: found.address,
        chance: String(found.chance),
        open: found.open,
        words: found.words.map((word) => word ?? 0),
        marked: (slot) => marked.has(slot),
    };
}

function swatch(word, marked) {
    const span = document.createElement('span');
    span.className = marked ? 'swatch marked' : 'swatch';
    span.style.background = cssof(word);
    span.title = hex4(word);
    return span;
}

function showplaces() {
    const list = $('places');
    list.replaceChildren();
    for (const place of state.places) {
        const button = document.createElement('button');
        button.type = 'button';
        button.className = 'place';
        Object.assign(button.dataset, { offset: place.offset, address: place.address, chance: place.chance });
        const where = place.address ? `${place.offset} (${place.address})` : place.offset;
        const text = document.createElement('span');
        text.className = 'where';
        text.textContent = `${place.label} ${where}: ${place.counts}, chance ${place.chance}`;
        if (place.table) {
            const table = document.createElement('span');
            table.className = 'table';
            table.textContent = place.table;
            text.append(document.createElement('br'), table);
        }
        const swatches = document.createElement('span');
        swatches.className = 'swatches';
        place.words.forEach((word, slot) => swatches.append(swatch(word, place.marked(slot))));
        button.append(text, swatches);
        button.dataset.open = place.open;
        button.addEventListener('click', () => openplace(place));
        const item = document.createElement('li');
        item.append(button);
        list.append(item);
    }
    $('places-section').hidden = false;
    // A search that found nothing has found that: a result, not an error.
    $('noplaces').hidden = state.places.length > 0;
}

function closeplaces() {
    state.places = [];
    state.open = null;
    $('places-section').hidden = true;
    $('editor').hidden = true;
    $('after-figure').hidden = true;
    drawpicture();
}

// ---- the editor

function openplace(place) {
    state.open = place;
    if (!state.edits.has(place.open)) {
        state.originals.set(place.open, place.words);
        state.edits.set(place.open, [...place.words]);
    }
    const original = state.originals.get(place.open);
    const edited = state.edits.get(place.open);
    const colours = $('colours');
    colours.replaceChildren();
    state.rows = [];
    for (let slot = 0; slot < kColours; ++slot) {
        const row = colourrow(slot, original[slot], edited);
        state.rows.push(row);
        colours.append(row);
    }
    $('editor-heading').textContent = `4. Edit the colours at ${offsettext(place.open)}`;
    $('editor').hidden = false;
    rove(colours.querySelector('.colour .word'));
    $('editor-heading').focus();
    showedits();
}

// The colour grid is one Tab stop: of its fields, the one last in focus (at
// first colour 0's word) is reached by Tab, and the arrow keys move within
// it. Up and Down go to the same field of the colour above and below
// (within each column of 8; on a channel's field they change its value);
// Left and Right to the row's field before and after, from a row's end into
// the row beside it in the other column; in a word's field once the caret
// stands at its start or end.
const kColumn = 8;

function rove(field) {
    for (const other of $('colours').querySelectorAll('input, button')) {
        other.tabIndex = other === field ? 0 : -1;
    }
}

function fieldsof(slot) {
    const row = $('colours').querySelector(`.colour[data-slot="${slot}"]`);
    return row ? [...row.querySelectorAll('input, button')] : [];
}

function gridtarget(event) {
    const field = event.target;
    const slot = Number(field.closest('.colour').dataset.slot);
    const fields = fieldsof(slot);
    const at = fields.indexOf(field);
    const text = field.type === 'text';
    const atstart = !text || field.selectionStart === 0;
    const atend = !text || field.selectionEnd === field.value.length;
    const column = Math.floor(slot / kColumn);
    switch (event.key) {
    case 'ArrowUp':
    case 'ArrowDown': {
        const to = slot + (event.key === 'ArrowUp' ? -1 : 1);
        if (field.type === 'number' || Math.floor(to / kColumn) !== column || to < 0) {
            return null;
        }
        return fieldsof(to)[at];
    }
    case 'ArrowLeft':
        if (!atstart) {
            return null;
        }
        return at > 0 ? fields[at - 1] : column > 0 ? fieldsof(slot - kColumn).at(-1) : null;
    case 'ArrowRight':
        if (!atend) {
            return null;
        }
        return at + 1 < fields.length ? fields[at + 1] : column === 0 ? fieldsof(slot + kColumn)[0] : null;
    default:
        return null;
    }
}

function movewithingrid(event) {
    if (!event.target.closest('.colour')) {
        return;
    }
    // Up and Down leave a word's caret where it is, at the grid's edge too.
    const vertical = event.key === 'ArrowUp' || event.key === 'ArrowDown';
    if (vertical && event.target.type !== 'number') {
        event.preventDefault();
    }
    const to = gridtarget(event);
    if (!to) {
        return;
    }
    event.preventDefault();
    to.focus();
    if (to.type === 'text') {
        to.setSelectionRange(to.value.length, to.value.length);
    }
}

// A colour's picker, its SNES word and its three 5-bit channels, each of
// which changes the others.
function colourrow(slot, original, edited) {
    const row = document.createElement('div');
    row.className = 'colour';
    row.dataset.slot = slot;
    const name = `Colour ${slot}`;
    const field = (type, label, cls) => {
        const input = document.createElement('input');
        input.type = type;
        input.className = cls;
        input.setAttribute('aria-label', `${name} ${label}`.trim());
        return input;
    };
    const index = document.createElement('span');
    index.className = 'index';
    index.textContent = slot;
    const picker = field('color', '', 'picker');
    const word = field('text', 'word', 'word');
    word.size = 4;
    word.spellcheck = false;
    const parts = ['red', 'green', 'blue'].map((channel) => {
        const input = field('number', channel, channel);
        input.min = 0;
        input.max = 31;
        return input;
    });
    // The colour as the ROM has it: a click puts it back.
    const was = document.createElement('button');
    was.type = 'button';
    was.className = 'was swatch';
    was.style.background = cssof(original);
    was.title = `was ${hex4(original & kColourBits)}`;
    was.setAttribute('aria-label', `Colour ${slot}: back to ${hex4(original & kColourBits)}`);
    // The word as a colour, bit 15 left out as the channels leave it; the
    // ROM's bit 15, which weaver keeps, said beside it.
    const bit15 = document.createElement('span');
    bit15.className = 'bit15';
    bit15.textContent = (original & kBit15) !== 0 ? 'bit 15 set, kept' : '';
    const show = () => {
        const now = edited[slot];
        picker.value = cssof(now);
        word.value = hex4(now & kColourBits);
        core.channelsof(now).forEach((c, k) => { parts[k].value = c; });
        row.classList.toggle('changed', (now & kColourBits) !== (original & kColourBits));
    };
    // Bit 15 is no colour: weaver keeps the ROM's own.
    const take = (colour) => {
        const word = (original & kBit15) | (colour & kColourBits);
        if (word !== edited[slot]) {
            state.history.push({ offset: state.open.open, slot, word: edited[slot] });
            edited[slot] = word;
        }
        show();
        showedits();
    };
    was.addEventListener('click', () => take(original));
    row.show = show;
    picker.addEventListener('input', () => {
        const rgb = [1, 3, 5].map((at) => parseInt(picker.value.slice(at, at + 2), 16));
        take(core.wordofrgb(...rgb));
    });
    word.addEventListener('change', () => {
        const typed = parseInt(word.value, 16);
        if (/^[0-9a-f]{1,4}$/i.test(word.value.trim()) && !Number.isNaN(typed)) {
            take(typed);
        } else {
            show();
        }
    });
    parts.forEach((input) => input.addEventListener('input', () => {
        const values = parts.map((p) => Math.min(Math.max(parseInt(p.value, 10) || 0, 0), 31));
        take(core.wordofchannels(...values));
    }));
    show();
    const label = document.createElement('span');
    label.className = 'channels';
    label.append('R', parts[0], 'G', parts[1], 'B', parts[2]);
    row.append(index, was, picker, word, label, bit15);
    return row;
}

// Which places and colours carry edits: the places marked in the list, the
// downloads' note naming them; the picture redrawn.
function showedits() {
    const changed = [...state.edits].filter(([offset, words]) =>
        words.some((word, slot) => (word & kColourBits) !== (state.originals.get(offset)[slot] & kColourBits)));
    const edited = new Set(changed.map(([offset]) => offset));
    for (const button of document.querySelectorAll('.place')) {
        button.classList.toggle('edited', edited.has(Number(button.dataset.open)));
    }
    $('carried').textContent = changed.length === 0 ? 'No edits yet.'
        : `The downloads carry the edits of ${changed.map(([offset]) => offsettext(offset)).join(', ')}.`;
    recolour();
}

// The open place's last change taken back; or all of its changes.
function undo() {
    const offset = state.open.open;
    const at = state.history.map((change) => change.offset).lastIndexOf(offset);
    if (at < 0) {
        return;
    }
    const [change] = state.history.splice(at, 1);
    state.edits.get(offset)[change.slot] = change.word;
    state.rows.forEach((row) => row.show());
    showedits();
}

function resetplace() {
    const offset = state.open.open;
    state.history = state.history.filter((change) => change.offset !== offset);
    state.edits.set(offset, [...state.originals.get(offset)]);
    openplace(state.open);
    showedits();
}

// The screenshot with each pixel of an edited colour in its new one.
function recolour() {
    if (!state.picture) {
        return;
    }
    if (state.screen) {
        // Each pixel's CGRAM index is known: the edited colours of a row's
        // places recolour the pixels of those colours alone.
        const words = [...state.screen.cgram];
        for (const [offset, edited] of state.edits) {
            const place = state.places.find((p) => p.open === offset);
            if (place && place.row !== undefined) {
                edited.forEach((word, slot) => {
                    if (slot >= place.first && slot <= place.last &&
                        (word & kColourBits) !== (state.originals.get(offset)[slot] & kColourBits)) {
                        words[16 * place.row + slot] = word & kColourBits;
                    }
                });
            }
        }
        // The screen redrawn from the edited colour memory, as the console
        // draws it (colour math too): the pixels of the edited colours alone change.
        const start = performance.now();
        const colours = redrawn(words);
        $('after').dataset.redrawms = (performance.now() - start).toFixed(1);
        $('after').getContext('2d').putImageData(screenimage(state.screen, colours), 0, 0);
        $('after-caption').textContent = 'After your edit: the pixels of the edited colours alone';
        $('after-figure').hidden = false;
        return;
    }
    // A screenshot says nothing of rows: every pixel of an edited colour
    // changes, whichever row it is drawn from.
    $('after-caption').textContent = 'After your edit: a colour that two rows share changes in both';
    const into = new Int32Array(kColourBits + 1).fill(-1);
    for (const [offset, edited] of state.edits) {
        state.originals.get(offset).forEach((word, slot) => {
            if ((word & kColourBits) !== (edited[slot] & kColourBits)) {
                into[word & kColourBits] = edited[slot] & kColourBits;
            }
        });
    }
    const pixels = new ImageData(new Uint8ClampedArray(state.picture.data), state.picture.width);
    const data = pixels.data;
    for (let at = 0; at < data.length; at += 4) {
        const now = into[core.wordofrgb(data[at], data[at + 1], data[at + 2])];
        if (now >= 0) {
            [data[at], data[at + 1], data[at + 2]] = core.rgbof(now);
        }
    }
    $('after').getContext('2d').putImageData(pixels, 0, 0);
    $('after-figure').hidden = false;
}

// ---- downloads

function download(name, bytes) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
}

// Each place's edit run through weaver in turn, `patch` the name of the
// patch that gathers them, or none for the ROM itself; the files that the
// last run leaves, or null once a run has failed (its message shown).
async function weaveedits(patch) {
    let rom = state.rom.bytes;
    let written = null;
    for (const [offset, words] of state.edits) {
        const files = { [state.rom.name]: patch ? state.rom.bytes : rom, 'palette.tpl': core.tplwords(words) };
        const args = [state.rom.name, offsettext(offset)];
        if (patch) {
            args.push(patch);
            if (written && written[patch]) {
                files[patch] = written[patch];
            }
        }
        const result = await runtool('weaver', args, files);
        if (result.status !== 0) {
            showmessage(errorlines(result.output) || `weaver ended with status ${result.status}.`);
            return null;
        }
        written = { ...written, ...result.files };
        rom = result.files[state.rom.name] || rom;
    }
    return { ...written, [state.rom.name]: rom };
}

const romstem = () => state.rom.name.replace(/\.[^.]*$/, '');
const romextension = () => (/\.[^.]*$/.exec(state.rom.name) || [''])[0];

async function downloadrom() {
    const files = await weaveedits(null);
    if (files) {
        download(`${romstem()} (edited)${romextension()}`, files[state.rom.name]);
    }
}

async function downloadpatch(kind) {
    const name = `${romstem()}.${kind}`;
    const files = await weaveedits(name);
    if (files && files[name]) {
        download(name, files[name]);
    }
}

// The open place's colours as magpie reads them from the edited ROM, and as
// lyrebird converts them.
async function downloadpalette(kind) {
    const files = await weaveedits(null);
    if (!files) {
        return;
    }
    const read = await runtool('magpie', [state.rom.name, offsettext(state.open.open)],
        { [state.rom.name]: files[state.rom.name] });
    if (read.status !== 0) {
        showmessage(errorlines(read.output));
        return;
    }
    const tpl = read.files['palette.tpl'];
    if (kind === 'tpl') {
        download('palette.tpl', tpl);
        return;
    }
    const name = `palette.${kind}`;
    const converted = await runtool('lyrebird', ['palette.tpl', name], { 'palette.tpl': tpl });
    if (converted.status !== 0) {
        showmessage(errorlines(converted.output));
        return;
    }
    download(name, converted.files[name]);
}

// ---- wiring

// Each handler runs once the core is loaded.
const oncore = (handler) => (event) => ready.then(() => handler(event));

function wire() {
    $('colours').addEventListener('keydown', movewithingrid);
    $('colours').addEventListener('focusin', (event) => rove(event.target));
    // The file taken, and the picker emptied: the same file picked again is
    // read again.
    for (const [picker, slot] of [['rom-file', 'rom'], ['have-file', 'have']]) {
        $(picker).addEventListener('change', oncore(async (event) => {
            const file = event.target.files[0];
            if (file) {
                await takefile(file, slot);
                event.target.value = '';
            }
        }));
    }
    document.addEventListener('dragover', (event) => event.preventDefault());
    document.addEventListener('drop', (event) => {
        // The browser's own handling stopped at once, the files taken before
        // the event ends.
        event.preventDefault();
        const target = event.target.closest ? event.target.closest('.drop') : null;
        const files = [...event.dataTransfer.files];
        ready.then(() => {
            for (const file of files) {
                const slot = target ? (target.id === 'rom-drop' ? 'rom' : 'have') : core.isromname(file.name) ? 'rom' : 'have';
                // The picker no longer holds the file that the slot has.
                $(slot === 'rom' ? 'rom-file' : 'have-file').value = '';
                takefile(file, slot);
            }
        });
    });
    $('search').addEventListener('click', oncore(search));
    $('part').addEventListener('input', oncore(drawpicture));
    $('whole').addEventListener('click', oncore(() => { $('part').value = ''; drawpicture(); }));
    $('before').addEventListener('pointerdown', oncore(startbox));
    // On a state's screen a click (after the pointer's own focus moves)
    // opens the pixel's row.
    $('before').addEventListener('click', oncore((event) => state.screen && openpixel(event)));
    $('before').addEventListener('pointermove', oncore(growbox));
    $('before').addEventListener('pointerup', oncore((event) => drawnfrom && endbox(event)));
    $('download-rom').addEventListener('click', oncore(downloadrom));
    $('undo').addEventListener('click', oncore(undo));
    $('reset-place').addEventListener('click', oncore(resetplace));
    for (const kind of ['bps', 'ips']) {
        $(`download-${kind}`).addEventListener('click', oncore(() => downloadpatch(kind)));
    }
    for (const kind of ['tpl', 'gpl', 'pal']) {
        $(`download-${kind}`).addEventListener('click', oncore(() => downloadpalette(kind)));
    }
}

wire();
