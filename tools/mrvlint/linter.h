#pragma once
// Checks a skin (archive or directory) and its page files the way the library
// reads them, and collects compiler-style diagnostics.
#include "jsonscan.h"
#include "controltables.h"

#include "base/gbk.h"
#include "skin/stylerecords.h"

#include <QMap>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>
#include <json/json.h>

namespace MrvLint {

enum class Severity { Note, Warning, Error };

struct Diagnostic {
    QString file;      // relative to the skin ("pages/main.json"); the skin itself for skin-wide problems
    QString path;      // as printed: the skin directory joined with `file`, or `file` inside an archive
    bool hasPos = false;
    Pos pos;
    Severity severity = Severity::Warning;
    QString message;
    QVector<Diagnostic> notes; // printed right after it
};

// Once per process: the proxy style, the type table and the built-in images, as
// the library's start-up sets them up (without design-preview detection).
void startLibrary();

class Linter {
public:
    // Lints SKIN and its PAGEs (every page file of the skin when none is given).
    // False when the skin cannot be read at all; the reason is a diagnostic.
    bool lint(const QString &skin, const QStringList &pages);

    // In file order, sorted by position within each file.
    QVector<Diagnostic> diagnostics() const;
    int count(Severity s) const;
    // What was checked, for the summary line.
    int pageCount() const { return m_pageCount; }
    int recordCount() const { return m_styles.size() + m_fonts.size(); }

private:
    struct FileState;

    bool openSkin(const QString &skin);
    void reportUnreadEntries();
    QStringList pageFiles() const;
    bool readSkinFile(const QString &file, QByteArray &bytes) const;
    void lintStyleFile(const QByteArray &bytes);
    void lintPage(const QString &file, const QByteArray &bytes);

    bool parseDocument(const QByteArray &bytes, JNode &root, Json::Value &lib);
    void lintElement(const JNode &node, const ControlTable *parent);
    struct KeyContext {
        const KeyTable *keys = nullptr;
        const SlotTable *slotTable = nullptr;
        const ControlTable *control = nullptr; // for "child" items
        QString owner;                         // "qtbutton", "the page", "a style record"
        bool styleRecord = false;              // style.json type 1: colour alpha counts
        bool drawsImage = true;                // style.json type 1: "img" is drawn
    };
    void lintKeys(const JNode &object, const std::string &prefix, const KeyContext &ctx);
    bool checkValue(const JMember &member, const KeyUse &use, const KeyContext &ctx);
    void lintStyleBlock(const JNode &style, const KeyContext &ctx);
    void checkRecordName(const JNode &at, const QString &name, bool wantStyle, bool wantFont, const QString &where,
                         const KeyContext &ctx);
    void checkImage(const JNode &at, const QString &name);
    void lintDensityVariants();
    QSize skinImageSize(const QString &file) const;
    bool skinHasFile(const QString &file) const;
    void checkColour(const JNode &at, const std::string &text, bool styleRecord);
    void reportDuplicateKeys(const JNode &object);
    // accesscheck.cpp: a control a screen reader could not name; the page's focus look.
    void checkScreenReaderName(const JNode &element, const JNode &typeNode, const std::string &type);
    void checkFocusLook(const JNode &page);

    // designerchecks.cpp
    void readDeclaredEncoding(const JNode &styleRoot);
    void checkText(const JNode &at, const std::string &bytes);
    bool reportCriticalTypo(const JMember &m, const QStringList &siblings, const QString &where);
    void checkListLength(const JMember &m, const KeyContext &ctx);
    void checkStyleEntryLength(const JNode &entry);
    void checkSliceMargins(const JNode &item, const MrvQtLib::StyleRecord &style);

    Diagnostic &add(Severity s, const Pos *pos, const QString &message);
    Diagnostic &warn(const JNode &at, const QString &message) { return add(Severity::Warning, &at.pos, message); }
    Diagnostic &warn(const Pos &at, const QString &message) { return add(Severity::Warning, &at, message); }
    Diagnostic &error(const Pos *at, const QString &message) { return add(Severity::Error, at, message); }
    void note(Diagnostic &d, const Pos &at, const QString &message);
    QString displayPath(const QString &file) const;

    QString m_skinArg;
    QString m_skinDir; // absolute, with a trailing '/', for a directory skin
    bool m_archive = false;
    QStringList m_entries; // archive entries as named in the archive
    bool m_recordsKnown = false; // style.json was read by the library
    QSet<QString> m_styles;
    QSet<QString> m_fonts;
    QString m_file; // the file being checked
    MrvQtLib::SkinEncoding m_encoding = MrvQtLib::SkinEncoding::Gbk; // what style.json declares
    int m_pageCount = 0;
    QVector<Diagnostic> m_diagnostics;
};

// Edits (insert, delete, replace, swap of neighbours) between a and b.
int osaDistance(const QString &a, const QString &b);

// The closest of `candidates` to `word` when it is close enough to be a likely typo.
QString closestMatch(const QString &word, const QStringList &candidates);

// Diagnostics as compiler-style lines, or as a JSON document.
QString formatText(const QVector<Diagnostic> &diagnostics);
QByteArray formatJson(const QString &skin, const QVector<Diagnostic> &diagnostics);
// What each of `types` (every registered type when empty) reads, as text.
QString formatTables(const QStringList &types);

} // namespace MrvLint
