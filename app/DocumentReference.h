#pragma once
// The document reference: the text by which the host and the library's commands name a server
// drawing to IHXDwgDrawings. It holds up to four fields, each ended by the character 4 or by the
// end of the text: the server reference, the status, the load mode and the target. The fields are
// read one after another with the tokeniser, without delimiters or escape character, so blanks
// around a field are skipped and a blank inside one ends it; a missing field reads as "".

#include <string>

#include "foundation/automation/Variant.h"

struct DocumentReference {
    std::string ServerReference;
    std::string Status;
    std::string LoadMode;
    std::string Target;

    /// The fields of the reference a variant holds. Fails with 13 "invalid argument type" (source
    /// "CHXDwgApp.cls") for anything but text.
    static DocumentReference Read(const Variant& reference);
};
