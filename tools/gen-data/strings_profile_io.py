"""Strings of profile files loaded and saved (what a file held, and where it went), and of
the KEY page's hint while gaming mode is off and its list of remapped keys; indexes
420 .. 439."""

STRINGS = {
    # LOAD and SAVE of a profile file, said when done.
    420: ("Profile loaded", "配置已载入", "設定檔已載入"),
    421: ("%1 is loaded into %2. It holds %3.", "%1 已载入到 %2。其中包含：%3。", "%1 已載入到 %2。其中包含：%3。"),
    422: ("All of it has been sent to the keyboard.", "已全部发送到键盘。", "已全部傳送到鍵盤。"),
    423: ("The keyboard gets it when you switch to %1.", "切换到 %1 时，键盘将获得这些设置。",
          "切換到 %1 時，鍵盤將取得這些設定。"),
    424: ("Profile saved", "配置已保存", "設定檔已儲存"),
    425: ("%1 is saved as %2. It holds %3.", "%1 已保存为 %2。其中包含：%3。", "%1 已儲存為 %2。其中包含：%3。"),
    # What a profile file holds, joined by ", " into %3 above.
    426: ("key assignments", "按键分配", "按鍵分配"),
    427: ("lighting", "灯光", "燈光"),
    428: ("palette", "调色板", "調色盤"),
    429: ("user pictures %1", "自定义图案 %1", "自訂圖案 %1"),
    430: ("nothing the keyboard uses", "没有键盘使用的设置", "沒有鍵盤使用的設定"),
    # The KEY page.
    431: ("Tick GAMING MODE to remap keys: the menus above work in gaming mode only.",
          "勾选“游戏模式”即可重新分配按键：上方的菜单仅在游戏模式下可用。",
          "勾選「遊戲模式」即可重新分配按鍵：上方的選單僅在遊戲模式下可用。"),
    432: ("REMAPPED KEYS (%1)", "已重新分配的按键（%1）", "已重新分配的按鍵（%1）"),
    433: ("No key is remapped.", "没有重新分配的按键。", "沒有重新分配的按鍵。"),
    434: ("M%1", "宏%1", "巨集%1"),
}
