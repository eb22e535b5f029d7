"""Strings of small details on screen: the keyboard's layout by name and the AUTO page's
empty window list; indexes 460 .. 479."""

STRINGS = {
    # The layout mode the keyboard reports (0 and 1; other values show as their number).
    460: ("US", "美式", "美式"),
    461: ("UK", "英式", "英式"),
    # The AUTO page's window list while no other application has a window open.
    462: ("No other application has a window open now: type the application's name (WM_CLASS, app id "
          "or game.exe).",
          "现在没有其他应用打开窗口：请输入应用名称（WM_CLASS、app id 或 game.exe）。",
          "現在沒有其他應用程式開啟視窗：請輸入應用程式名稱（WM_CLASS、app id 或 game.exe）。"),
}
