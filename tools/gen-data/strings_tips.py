"""Tool tips of icon-only buttons that had none, indexes 440 .. 459."""

STRINGS = {
    440: ("RESET THE SETTINGS", "恢复默认设置", "還原預設設定"),
    441: ("APPLY THE SETTINGS", "应用设置", "套用設定"),
    442: ("REMOVE THIS RULE", "删除此规则", "移除此規則"),
    443: ("ADD THE RULE", "添加规则", "新增規則"),
    444: ("RESET EVERY PAGE", "重置所有页面", "重設所有頁面"),
    445: ("APPLY EVERY PAGE TO THE KEYBOARD", "将所有页面应用到键盘", "將所有頁面套用到鍵盤"),
}
