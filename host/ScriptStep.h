#pragma once
// One step of a host script (`hxhost --script FILE`), a line of the script parsed: what the user or
// the server does next. A line is a step's name and its arguments, separated by blanks; `#` starts
// a comment, and a line with nothing else is no step. REF is a server reference, lengths are in
// drawing units:
//
//   move REF DX DY        the user drags the item
//   vertex REF I DX DY    the user drags inner vertex I (from 1) of the pipe
//   delete REF            the user deletes the item
//   split REF X Y         the user splits the pipe at the point
//   flow REF Normal|Reverse|Bidirectional   the user sets the pipe's flow through its context menu
//   drag REF DX DY        the user drags a hung item along or off its owner
//   server FILE           the server pushes the "ModifyDoc" in FILE (relative to the script)
//   hold, deliver         the server's replies wait from `hold` until `deliver` delivers them
//   refuse                the server refuses the next transaction
//   reopen                the user closes the drawing, opens it again, and it is compared

#include <cstdint>
#include <string>
#include <string_view>

struct ScriptStep {
    enum class Kind { None, Move, Vertex, Delete, Split, Flow, Drag, Server, Hold, Deliver, Refuse, Reopen };

    Kind What = Kind::None;  ///< None: a blank or comment line
    std::string Reference;   ///< the item's server reference; for `server`, the file
    int32_t Vertex = 0;      ///< `vertex`: the inner vertex, from 1
    double X = 0, Y = 0;     ///< the displacement, or for `split` the point
    int32_t Flow = 0;        ///< `flow`: the FlowDirections value

    /// The line's step; a step of Kind::None for a blank or comment line. Fails (std::invalid_argument
    /// saying what is wrong) on a name no step has, a missing or extra argument, a number that is none
    /// or not finite, or a flow no pipe has.
    static ScriptStep Parse(std::string_view line);
};
