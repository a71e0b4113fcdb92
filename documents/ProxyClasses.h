#pragma once
// Makes the proxy class that serves a kind (the `Class` column of the kinds table). It stands above
// every proxy class, which the table below them cannot name.
//
//   ObjectPtr proxy = NewProxyOfClass(KindOf(type).Class);   // nothing for ServedBy::Nothing

#include "core/ProxyKinds.h"
#include "foundation/automation/AutomationObject.h"

/// A new proxy of the class, not attached; nothing for `ServedBy::Nothing`.
ObjectPtr NewProxyOfClass(ServedBy servedBy);
