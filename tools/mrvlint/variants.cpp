// Density variants ("name@2x.png" beside "name.png"): each must have its base image
// and be its factor times the base's size, or the library never draws it.
#include "linter.h"

#include "skin/skinstore.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImageReader>

namespace MrvLint {

namespace {

QString quoted(const QString &s)
{
    return QLatin1Char('"') + s + QLatin1Char('"');
}

QString sizeText(const QSize &s)
{
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

// Built from kVariantFactors, the table lintDensityVariants() checks against, so the message and
// the check cannot disagree.
QString factorList()
{
    QStringList factors;
    for (const qreal f : MrvQtLib::kVariantFactors)
        factors << QString::number(f);
    return factors.join(QStringLiteral(", "));
}

} // namespace

// The size an image file declares, without decoding its pixels; invalid when unreadable.
QSize Linter::skinImageSize(const QString &file) const
{
    if (m_archive) {
        const char *data = nullptr;
        int size = 0;
        if (!MrvQtLib::SkinStore::instance().findFile(file, &data, &size))
            return QSize();
        // fromRawData() wraps the store's bytes without copying them. That is enough here because
        // the reader is finished before the function returns and only a QSize leaves it.
        QByteArray raw = QByteArray::fromRawData(data, size);
        QBuffer buffer(&raw);
        buffer.open(QIODevice::ReadOnly);
        return QImageReader(&buffer).size();
    }
    // m_skinDir ends in '/', so joining the two strings gives a full path.
    return QImageReader(m_skinDir + file).size();
}

bool Linter::skinHasFile(const QString &file) const
{
    if (m_archive)
        return MrvQtLib::SkinStore::instance().findFile(file, nullptr, nullptr);
    // A directory that happens to have the image's name does not count as a base image.
    return QFileInfo(m_skinDir + file).isFile();
}

// Each variant passes through the checks in turn and gets at most one warning, for the first check
// it fails: factor, base image, then size.
void Linter::lintDensityVariants()
{
    QStringList files;
    if (m_archive) {
        files = m_entries;
    } else {
        QDirIterator it(m_skinDir, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(m_skinDir).relativeFilePath(it.next());
        // QDirIterator promises no order; sorting keeps the output the same from run to run.
        files.sort();
    }
    // add() takes no file argument, so m_file is pointed at each variant in turn and put back
    // after the loop. The early exits inside are all "continue", so none of them skips the
    // restore.
    const QString saved = m_file;
    for (const QString &file : qAsConst(files)) {
        QString base;
        qreal factor = 0;
        if (!MrvQtLib::SkinStore::splitVariantName(file, &base, &factor))
            continue;
        m_file = file;
        bool known = false;
        // The factor is a floating-point value, hence a fuzzy comparison instead of ==.
        for (const qreal f : MrvQtLib::kVariantFactors)
            known = known || qFuzzyCompare(f, factor);
        if (!known) {
            add(Severity::Warning, nullptr,
                QStringLiteral("the density variant factor %1 is not one the library looks for (%2); this file is "
                               "never drawn")
                    .arg(QString::number(factor), factorList()));
            continue;
        }
        if (!skinHasFile(base)) {
            add(Severity::Warning, nullptr,
                QStringLiteral("the density variant has no base image %1; it is never drawn").arg(quoted(base)));
            continue;
        }
        const QSize baseSize = skinImageSize(base);
        const QSize size = skinImageSize(file);
        if (!baseSize.isValid() || !size.isValid())
            continue; // an image that cannot be read is reported where a page names it
        if (!MrvQtLib::SkinStore::variantSizeFits(baseSize, size, factor))
            add(Severity::Warning, nullptr,
                QStringLiteral("the density variant is %1, not %2 times its base image %3 (%4); it is not used")
                    .arg(sizeText(size), QString::number(factor), quoted(base), sizeText(baseSize)));
    }
    m_file = saved;
}

} // namespace MrvLint
