// Build tool: the web app's icons as PNG files, drawn from the icon's text art
// (desktop/icon.txt) in the game's palette (src/platform/palette.h), each pixel of the art a
// square of pixels. Node runs it, as it runs emscripten itself.
//   node make_web_icons.mjs ICON.txt PALETTE.h OUT_FOLDER
// Writes keno-192.png and keno-512.png (the art filling the square) and keno-maskable.png
// (512, the art inside the circle that a maskable icon keeps, on black).
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { deflateSync } from "node:zlib";

const [artFile, paletteFile, out] = process.argv.slice(2);

// The art's rows of hex digits; '#' starts a comment line.
const rows = readFileSync(artFile, "latin1").split(/\r?\n/).filter(l => l && !l.startsWith("#"));
if (!rows.length || rows.some(r => r.length !== rows[0].length || /[^0-9A-F]/.test(r)))
  throw new Error(`${artFile}: the art must be rows of hex digits of one length`);
const art = { width: rows[0].length, height: rows.length, at: (x, y) => parseInt(rows[y][x], 16) };

// The palette's 16 colours as palette.h writes them: {0xRR, 0xGG, 0xBB}.
const palette = [...readFileSync(paletteFile, "latin1").matchAll(/\{0x(\w\w), 0x(\w\w), 0x(\w\w)\}/g)]
  .map(m => m.slice(1, 4).map(h => parseInt(h, 16)));
if (palette.length !== 16) throw new Error(`${paletteFile}: found ${palette.length} colours, not 16`);

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xFFFFFFFF;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xFF] ^ (c >>> 8);
  return (c ^ 0xFFFFFFFF) >>> 0;
}
function chunk(type, body) {
  const head = Buffer.alloc(8), tail = Buffer.alloc(4);
  head.writeUInt32BE(body.length, 0);
  head.write(type, 4, "latin1");
  tail.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), body])), 0);
  return Buffer.concat([head, body, tail]);
}

// A size x size indexed PNG: the art `scale` times its size at (left, top), black around it.
function icon(size, scale, left, top) {
  const raw = Buffer.alloc(size * (size + 1));
  for (let y = 0; y < size; ++y) {
    for (let x = 0; x < size; ++x) {
      const ax = Math.floor((x - left) / scale), ay = Math.floor((y - top) / scale);
      const inside = x >= left && y >= top && ax < art.width && ay < art.height;
      raw[y * (size + 1) + 1 + x] = inside ? art.at(ax, ay) : 0;
    }
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8;  // bits per index
  header[9] = 3;  // indexed colour
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A]), chunk("IHDR", header),
                        chunk("PLTE", Buffer.from(palette.flat())), chunk("IDAT", deflateSync(raw, { level: 9 })),
                        chunk("IEND", Buffer.alloc(0))]);
}

if (art.width !== art.height || 512 % art.width || 192 % art.width)
  throw new Error(`the art is ${art.width} x ${art.height}: the icons need a square that divides 192 and 512`);
writeFileSync(join(out, "keno-192.png"), icon(192, 192 / art.width, 0, 0));
writeFileSync(join(out, "keno-512.png"), icon(512, 512 / art.width, 0, 0));
// A maskable icon keeps a circle of 80 % of its size: the art's square fits it whole at the
// largest scale whose diagonal is at most that circle's diameter.
const scale = Math.floor(0.8 * 512 / Math.SQRT2 / art.width), side = scale * art.width;
writeFileSync(join(out, "keno-maskable.png"), icon(512, scale, (512 - side) / 2, (512 - side) / 2));
