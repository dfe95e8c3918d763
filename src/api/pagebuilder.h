#pragma once
// Builds a page file into a page window or a sub-page target: reads the file (from
// the loaded skin first, then from disk), applies the page keys when the target is
// a page window, and turns the element tree into control widgets.
//
// Every function returns the control built for the last top-level element, or
// null; callers use the result only as a success test. Nothing throws.
#include <QString>

class QWidget;
namespace Json { class Value; }

namespace MrvQtLib {

// The page file `fileName` (".json" appended unless the name contains it) built
// into `target`. Lookup: skin archive, then skin directory + name, then the name
// as given. Null when the file is missing, empty, unreadable or not a JSON object
// with a non-empty "elements" array, or when its last top-level element produced
// no control.
QWidget *buildPage(QWidget *target, const QString &fileName);

// As buildPage for page text already in memory, [begin, end); the text ends at
// the first NUL byte. For tools and tests.
QWidget *buildPageFromText(QWidget *target, const char *begin, const char *end);

// The top-level "elements" of a parsed page built into `target`, each placed
// (relayout) as soon as its own subtree is complete.
QWidget *buildElements(const Json::Value &root, QWidget *target);

// One "child" element and its own children built into `parent`; not placed.
QWidget *buildElement(const Json::Value &element, QWidget *parent);

// The name buildPage looks up for `fileName`: ".json" appended unless the name
// contains ".json" anywhere (case-sensitive).
QString pageFileName(const QString &fileName);

} // namespace MrvQtLib
