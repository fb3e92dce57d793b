// The canvas's pixel density (emcc --js-library): SDL sizes the canvas at the page's size
// times what emscripten_get_device_pixel_ratio answers. The page (index.html) may cap it
// with Module.zooMaxPixelRatio; past the cap, a screen's extra pixels cost the browser a
// larger canvas to draw and to compose every frame (docs/performance.md).
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio__sig: 'd',
  emscripten_get_device_pixel_ratio: function () {
    var ratio = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
    var cap = Module['zooMaxPixelRatio'];
    return typeof cap == 'number' && cap > 0 ? Math.min(ratio, cap) : ratio;
  }
});
