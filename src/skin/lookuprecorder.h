#pragma once
// Observes the names that the skin store's findStyle, findFont and findImage are asked
// for, for tools that derive from the controls themselves which slot names what
// (mrvlint). No production code includes this. Off (null) normally; GUI thread only.
class QString;

namespace MrvQtLib {

enum class SkinLookup { Style, Font, Image };
using SkinLookupRecorder = void (*)(void *context, SkinLookup kind, const QString &name);

// Installs `recorder` with its `context` (a null recorder turns recording off).
void setSkinLookupRecorder(SkinLookupRecorder recorder, void *context);

} // namespace MrvQtLib
