// Reads a PNG screenshot (8-bit RGB or RGBA, not interlaced) into pixels.
const zlib = require('zlib');

function decodePng(buffer) {
  let offset = 8, width = 0, height = 0, channels = 0;
  const chunks = [];
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset);
    const type = buffer.toString('ascii', offset + 4, offset + 8);
    const data = buffer.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 8 || data[12] !== 0) throw new Error('only 8-bit non-interlaced PNG');
      channels = { 2: 3, 6: 4 }[data[9]];
      if (!channels) throw new Error('only RGB or RGBA PNG');
    } else if (type === 'IDAT') chunks.push(data);
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(chunks));
  const stride = width * channels, pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; x++) {
      const v = raw[y * (stride + 1) + 1 + x];
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      let p;
      switch (filter) {
        case 0: p = 0; break;
        case 1: p = a; break;
        case 2: p = b; break;
        case 3: p = (a + b) >> 1; break;
        case 4: {
          const e = a + b - c, pa = Math.abs(e - a), pb = Math.abs(e - b), pc = Math.abs(e - c);
          p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
          break;
        }
        default: throw new Error('bad PNG filter ' + filter);
      }
      pixels[y * stride + x] = (v + p) & 255;
    }
  }
  return { width, height, channels, pixels };
}

// How a picture spreads: distinct colours (at 4 bits a channel) and the
// brightness range of its middle 98 %.
function pictureSpread(png) {
  const colours = new Set(), lum = [];
  for (let i = 0; i < png.pixels.length; i += png.channels * 7) {
    const r = png.pixels[i], g = png.pixels[i + 1], b = png.pixels[i + 2];
    colours.add(((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4));
    lum.push(0.3 * r + 0.59 * g + 0.11 * b);
  }
  lum.sort((x, y) => x - y);
  return { colours: colours.size, range: lum[Math.floor(lum.length * 0.99)] - lum[Math.floor(lum.length * 0.01)] };
}

module.exports = { decodePng, pictureSpread };
