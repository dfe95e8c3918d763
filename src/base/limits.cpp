#include "base/limits.h"

#include <QByteArray>

namespace MrvQtLib {
namespace Limits {

namespace {
// A budget above a tebibyte is no budget; beyond it the figure is taken as a mistake.
constexpr qint64 kMaxBudgetMiB = qint64(1) << 20;
constexpr qint64 kBytesPerMiB = qint64(1) << 20;
} // namespace

qint64 budgetFromEnvironment(const char *variable, qint64 fallback)
{
    if (!variable || !qEnvironmentVariableIsSet(variable))
        return fallback;
    bool ok = false;
    const qint64 mib = qgetenv(variable).trimmed().toLongLong(&ok);
    if (!ok || mib < 1 || mib > kMaxBudgetMiB)
        return fallback;
    return mib * kBytesPerMiB;
}

} // namespace Limits
} // namespace MrvQtLib
