// What the page and its worker share of the savestates' compressed streams:
// the browser inflates them (DecompressionStream), asynchronously, for the
// tools' runs, which are synchronous and ask for each stream they meet
// (common/formats/inflate_browser.cpp).
'use strict';

// Whether two arrays of bytes are the same.
function samebytes(a, b) {
    if (a.length !== b.length) {
        return false;
    }
    for (let k = 0; k < a.length; ++k) {
        if (a[k] !== b[k]) {
            return false;
        }
    }
    return true;
}

// The bytes that a zlib stream or gzip member inflates to, at most one past
// `limit`; null where the browser finds it malformed.
async function inflate(bytes, gzip, limit) {
    const reader = new Blob([bytes]).stream().pipeThrough(new DecompressionStream(gzip ? 'gzip' : 'deflate')).getReader();
    const pieces = [];
    let size = 0;
    try {
        for (;;) {
            const { done, value } = await reader.read();
            if (done) {
                break;
            }
            pieces.push(value);
            size += value.length;
            if (size > limit) {
                await reader.cancel();
                break;
            }
        }
    } catch (error) {
        return null;
    }
    const out = new Uint8Array(size);
    let at = 0;
    for (const piece of pieces) {
        out.set(piece, at);
        at += piece.length;
    }
    return out;
}

// The inflating half of a module's Module object: `inflated` answers a
// stream from `answers` ({ stream, gzip, limit, bytes }) or notes it in
// `asked`, and `answer` gives the bytes of the stream last answered.
function inflatinghooks(answers, asked) {
    let answer = null;
    return {
        inflated(stream, gzip, limit) {
            answer = answers.find((a) => a.gzip === gzip && a.limit === limit && samebytes(a.stream, stream));
            if (answer === undefined) {
                asked.push({ stream: stream.slice(), gzip, limit });
                return -1;
            }
            return answer.bytes === null ? -2 : answer.bytes.length;
        },
        answer: () => answer.bytes,
    };
}

// Inflates every stream asked for into `answers`, emptying `asked`.
async function answerall(answers, asked) {
    for (const stream of asked.splice(0)) {
        answers.push({ ...stream, bytes: await inflate(stream.stream, stream.gzip, stream.limit) });
    }
}
