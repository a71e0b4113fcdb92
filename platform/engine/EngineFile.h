#pragma once
// The in-memory engine's drawing file: a document as lines of text, so that a save and a reopen
// keep the whole tree (kinds, names, layers), the document's own state, and every attribute set with
// its attributes in definition order, their types and values. One record per line, fields separated
// by one blank, texts in double quotes with \" \\ \n \r \t escapes:
//
//   RUZ drawing 1
//   document 7EFFBE60 "Document1" "Default"        opens an object; `end` closes it
//   status "Imported"                               document state: status, saveonclose, activesheet
//   set "HXDocument"                                a set of the innermost open object
//   attribute "UndoSize" 3 0                        name, type code, value (Empty when it has none)
//   attribute "UndoValue" 8197 0 2 1.5 -2           arrays: lower bound, count, elements
//   object 3D4773E0 "Sheet1" "Default"
//   end
//   activesheet "Sheet1"
//   end
//
// Kinds are the objects' `Type` values in hexadecimal.

#include <memory>
#include <string>
#include <vector>

#include "UserServiceInclude/engine/IRuzObject.h"

class EngineApplication;
class EngineAttributeSets;
class EngineDocument;
class EngineObject;

class EngineFile {
public:
    /// The document as file text.
    static std::string Write(EngineDocument& document);
    /// A document of the application made from file text, not yet open; fails (error 5, naming the
    /// file and the line) when the text is not a drawing.
    static std::shared_ptr<EngineDocument> Read(EngineApplication& application, const std::string& text,
                                                const std::string& fileName);

    /// Copies an object with what it holds, its attribute sets and its shapes (geometry, placement,
    /// style, text) into a holder, under its own name when that is free there, else a fresh one;
    /// gives the copy.
    static std::shared_ptr<EngineObject> Copy(EngineObject& object, EngineObject& holder);
    /// Ties objects copied together (copies[i] of originals[i]) as the editor's copy does: a
    /// connector's ends on connect points and a label's targets among the originals, or what they
    /// hold, go to their counterparts; a tie to anything not copied is dropped.
    static void TieCopies(const std::vector<EngineObject*>& originals, const std::vector<std::shared_ptr<IRuzObject>>& copies);

private:
    struct Reader;
    static void WriteObject(std::string& out, EngineObject& object, const char* keyword);
    static void WriteSets(std::string& out, const EngineAttributeSets& sets);
};
