#pragma once
// The public interface of automatic profile switching, in one include.
#include "focus/auto_switcher.h"
#include "focus/autostart.h"
#include "focus/focus_source.h"
#include "focus/profile_target.h"
#include "focus/rules.h"
#include "focus/session.h"
#include "focus/window_info.h"
