// How much a screenshot varies: decoded by the browser itself, in a page of its own.

/// The number of distinct colours in `png` (a Buffer), and the share of the commonest one.
export async function colourSpread(browser, png) {
  const page = await browser.newPage();
  try {
    return await page.evaluate(async (data) => {
      const image = new Image();
      image.src = `data:image/png;base64,${data}`;
      await image.decode();
      const canvas = new OffscreenCanvas(image.width, image.height);
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      const {data: rgba} = context.getImageData(0, 0, image.width, image.height);
      const counts = new Map();
      for (let i = 0; i < rgba.length; i += 4) {
        const key = (rgba[i] << 16) | (rgba[i + 1] << 8) | rgba[i + 2];
        counts.set(key, (counts.get(key) ?? 0) + 1);
      }
      return {colours: counts.size, commonest: Math.max(...counts.values()) / (rgba.length / 4)};
    }, png.toString('base64'));
  } finally {
    await page.close();
  }
}
