#pragma once

#include "board/Iron.h"

// The plate component of ice plates; it adds nothing to Iron.
class IronIceController : public Iron {};
