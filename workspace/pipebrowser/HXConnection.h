#pragma once
// A connection of a pipe in the pipe browser, as the host reaches it through IHXConnection: made by its
// pipe (HXPipe) from an element "Connection" of the pipe's load reply and kept until the next one.

#include "UserServiceInclude/library/IHXPipeItems.h"
#include "workspace/pipebrowser/HXPipeItem.h"

class HXConnection final : public HXPipeItem<IHXConnection> {};
