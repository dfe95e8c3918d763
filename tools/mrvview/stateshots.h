#pragma once
// --shots DIR --states: every page rendered once per visual state, each control put
// into that state by its own event handling, so that designers see the hover, pressed,
// disabled and checked looks without a mouse.
#include <QString>
#include <QStringList>

namespace MrvView {

class PageHost;
struct Options;

// The states rendered, in order, as they appear in the file names.
QStringList visualStateNames();

// Builds `pages` (and the sub-pages of `options`) afresh for each state, puts every
// control of each window into the state, and writes DIR/<page>.<state>.png. Returns
// the exit code: 0 when every page was built and written for every state.
int renderStateShots(PageHost &host, const Options &options, const QStringList &pages);

} // namespace MrvView
