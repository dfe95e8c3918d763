#pragma once
// The style painter keeps composed nine-slice images, rounded frames and shortened
// texts in small bounded caches; the pixels are the same either way. Tests switch
// them off to compare both paths; no production code includes this.

namespace MrvQtLib {

// Off also empties the caches.
void setPaintCachingEnabled(bool enabled);
bool paintCachingEnabled();

} // namespace MrvQtLib
