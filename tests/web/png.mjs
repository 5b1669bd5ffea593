// The PNG pictures Chromium's screenshots give (8-bit RGB or RGBA, not
// interlaced), decoded to RGBA pixels, and the few questions the browser
// tests ask of them.
import { inflateSync } from "node:zlib";

export function decodePng(buffer) {
  if (buffer.readUInt32BE(0) !== 0x89504e47) throw new Error("not a PNG picture");
  let offset = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset);
    const kind = buffer.toString("latin1", offset + 4, offset + 8);
    const body = buffer.subarray(offset + 8, offset + 8 + length);
    if (kind === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const depth = body[8], colourType = body[9], interlace = body[12];
      if (depth !== 8 || interlace !== 0 || (colourType !== 2 && colourType !== 6))
        throw new Error(`PNG kind not handled: depth ${depth}, colour type ${colourType}, interlace ${interlace}`);
      channels = colourType === 6 ? 4 : 3;
    } else if (kind === "IDAT") {
      data.push(body);
    } else if (kind === "IEND") {
      break;
    }
    offset += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rgba = Buffer.alloc(width * height * 4);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const left = i >= channels ? line[i - channels] : 0;
      const up = previous[i];
      const upLeft = i >= channels ? previous[i - channels] : 0;
      let add = 0;
      if (filter === 1) add = left;
      else if (filter === 2) add = up;
      else if (filter === 3) add = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - upLeft);
        add = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      line[i] = (line[i] + add) & 0xff;
    }
    for (let x = 0; x < width; ++x) {
      rgba[(y * width + x) * 4] = line[x * channels];
      rgba[(y * width + x) * 4 + 1] = line[x * channels + 1];
      rgba[(y * width + x) * 4 + 2] = line[x * channels + 2];
      rgba[(y * width + x) * 4 + 3] = channels === 4 ? line[x * channels + 3] : 255;
    }
    previous = line;
  }
  return { width, height, pixels: rgba };
}

/** How many different colours the picture has, each channel cut to 5 bits. */
export function distinctColours(picture) {
  const seen = new Set();
  const { pixels } = picture;
  for (let i = 0; i < pixels.length; i += 4)
    seen.add(((pixels[i] >> 3) << 10) | ((pixels[i + 1] >> 3) << 5) | (pixels[i + 2] >> 3));
  return seen.size;
}

/**
 * The share (0..1) of the pixels in rect ({x, y, w, h} as fractions of the
 * picture, from the top left) within `tolerance` of colour [r, g, b] on
 * every channel.
 */
export function shareOfColour(picture, rect, colour, tolerance = 28) {
  const x0 = Math.round(rect.x * picture.width), x1 = Math.round((rect.x + rect.w) * picture.width);
  const y0 = Math.round(rect.y * picture.height), y1 = Math.round((rect.y + rect.h) * picture.height);
  let hits = 0, all = 0;
  for (let y = Math.max(0, y0); y < Math.min(picture.height, y1); ++y) {
    for (let x = Math.max(0, x0); x < Math.min(picture.width, x1); ++x) {
      const i = (y * picture.width + x) * 4;
      ++all;
      if (Math.abs(picture.pixels[i] - colour[0]) <= tolerance &&
          Math.abs(picture.pixels[i + 1] - colour[1]) <= tolerance &&
          Math.abs(picture.pixels[i + 2] - colour[2]) <= tolerance)
        ++hits;
    }
  }
  return all === 0 ? 0 : hits / all;
}

/** The share (0..1) of pixels that differ by more than `threshold` on some channel. */
export function shareChanged(a, b, threshold = 40) {
  if (a.width !== b.width || a.height !== b.height) return 1;
  let changed = 0;
  for (let i = 0; i < a.pixels.length; i += 4) {
    if (Math.abs(a.pixels[i] - b.pixels[i]) > threshold || Math.abs(a.pixels[i + 1] - b.pixels[i + 1]) > threshold ||
        Math.abs(a.pixels[i + 2] - b.pixels[i + 2]) > threshold)
      ++changed;
  }
  return changed / (a.width * a.height);
}
