#pragma once
// A fitting of a pipe in the pipe browser, as the host reaches it through IHXFitting: made by its
// pipe (HXPipe) from an element "Fitting" of the pipe's load reply and kept until the next one.

#include "UserServiceInclude/library/IHXPipeItems.h"
#include "workspace/pipebrowser/HXPipeItem.h"

class HXFitting final : public HXPipeItem<IHXFitting> {};
