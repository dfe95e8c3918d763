#pragma once
// The library's limits (base/limits.h) applied to what a skin holds, so that a
// skin that goes past one learns it from the linter rather than from a page that
// silently lacks controls, text or images.
#include "jsonscan.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace MrvLint {

struct LimitFinding {
    Pos pos;
    QString message;
};

// A page document: page size keys, controls per page, children per parent,
// integers beyond the skin number bound, strings beyond the text length.
std::vector<LimitFinding> checkPageLimits(const JNode &root);

// style.json: integers and strings, as for pages.
std::vector<LimitFinding> checkStyleLimits(const JNode &root);

// Why the library refuses an image file, when a limit is the reason (JPEG scans,
// pixels of one image, the budget of all decoded images); empty otherwise.
QString imageLimitReason(const QByteArray &bytes, qint64 decodedBytes);

// Whether a JSON file of `size` bytes is past what the library reads from disk.
bool jsonFileTooLarge(qint64 size);

} // namespace MrvLint
