#pragma once
// Read recording of the JSON access helpers (base/jsonutil.h), for tools that derive
// from the loaders themselves which keys a control reads and as what (mrvlint). No
// production code includes this. Off (null) normally, at the cost of one pointer test
// per read; GUI thread only, like every read.

namespace Json { class Value; }

namespace MrvQtLib {

// Text is a string shown to users, read in the skin's encoding (readGbk).
enum class JsonKind { Any, Int, UInt, Bool, Double, String, Color, Object, Array, Text };

class JsonReadRecorder {
public:
    virtual ~JsonReadRecorder() = default;
    // `key` of `object` looked up; `found` is null when absent. `kind` is what the
    // reader converts the member to, Any for a plain jsonMember lookup.
    virtual void memberRead(const Json::Value &object, const char *key, const Json::Value *found,
                            JsonKind kind) = 0;
    // `value` tested or converted as `kind` (jsonTo*, jsonIsObject/Array, jsonAt, jsonSize).
    virtual void valueRead(const Json::Value &value, JsonKind kind) = 0;
};

// Installs `recorder` (null turns recording off); returns the previous one.
JsonReadRecorder *setJsonReadRecorder(JsonReadRecorder *recorder);

} // namespace MrvQtLib
