"""Strings of the keyboard's current profile as the window tells it: a switch the keyboard
did not take, a switch not confirmed yet, and a profile the keyboard named after it was
plugged in again; indexes 400 .. 419."""

STRINGS = {
    # A switch the keyboard did not take (the bar stays on the keyboard's profile).
    400: ("The keyboard did not switch to %1; it stays on %2.",
          "键盘未切换到 %1，仍停留在 %2。",
          "鍵盤未切換到 %1，仍停留在 %2。"),
    401: ("The keyboard is not connected, so it did not switch to %1; %2 stays current.",
          "键盘未连接，因此未切换到 %1；当前配置仍为 %2。",
          "鍵盤未連接，因此未切換到 %1；目前設定檔仍為 %2。"),
    402: ("Click %1 again to try once more.", "再次点击 %1 即可重试。", "再次點擊 %1 即可重試。"),
    403: ("Plug the keyboard in, then click %1 again.", "请插入键盘，然后再次点击 %1。",
          "請插入鍵盤，然後再次點擊 %1。"),
    404: ("Profile not switched", "配置未切换", "設定檔未切換"),
    # The keyboard, found again, is on another profile than the bar showed.
    405: ("The keyboard's profile", "键盘的配置", "鍵盤的設定檔"),
    406: ("The keyboard is on %1, not on %2: the window shows %1 now.",
          "键盘当前使用 %1，而不是 %2：窗口现在显示 %1。",
          "鍵盤目前使用 %1，而不是 %2：視窗現在顯示 %1。"),
    # A question about changes not applied that was open when the profile changed: it is
    # closed, so that nothing made on one profile is written to another unasked.
    407: ("The question that was open about them is closed: nothing was applied or discarded.",
          "之前关于这些更改的提问已关闭：没有应用，也没有放弃任何内容。",
          "之前關於這些變更的提問已關閉：沒有套用，也沒有捨棄任何內容。"),
    # A switch sent and not yet confirmed by the keyboard (the profile bar's pending mark).
    408: ("Switching to %1: waiting for the keyboard", "正在切换到 %1：等待键盘响应", "正在切換到 %1：等待鍵盤回應"),
}
