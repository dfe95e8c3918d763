// Page text built into a page window with the demo skin loaded, then painted
// into a small image (every control's paint runs) and deleted.
#include "fuzzcommon.h"
#include "api/pagebuilder.h"
#include "api/window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <memory>

using namespace MrvQtLib;

namespace {
constexpr int kRenderWidth = 320;
constexpr int kRenderHeight = 240;
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    MrvFuzz::startLibrary();
    MrvFuzz::loadDemoSkin();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const char *begin = reinterpret_cast<const char *>(data);
    {
        std::unique_ptr<MrvQWindow> window(new MrvQWindow(nullptr));
        if (buildPageFromText(window.get(), begin, begin + size)) {
            QImage image(kRenderWidth, kRenderHeight, QImage::Format_ARGB32_Premultiplied);
            image.fill(0);
            window->render(&image);
        }
    }
    // Objects handed to deleteLater go now, not at the end of the run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
