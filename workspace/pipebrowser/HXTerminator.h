#pragma once
// A terminator of a pipe in the pipe browser, as the host reaches it through IHXTerminator: made by its
// pipe (HXPipe) from an element "Terminator" of the pipe's load reply and kept until the next one.

#include "UserServiceInclude/library/IHXPipeItems.h"
#include "workspace/pipebrowser/HXPipeItem.h"

class HXTerminator final : public HXPipeItem<IHXTerminator> {};
