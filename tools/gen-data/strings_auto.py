"""Strings of automatic profile switching (the AUTO page), indexes 200 .. 239."""

STRINGS = {
    200: ("AUTO", "自动", "自動"),
    201: ("SWITCH PROFILES BY THE APPLICATION IN FRONT", "按前台应用切换配置", "依前景應用程式切換設定檔"),
    202: ("APPLICATION", "应用", "應用程式"),
    203: ("PROFILE", "配置", "設定檔"),
    204: ("OTHER APPLICATIONS", "其他应用", "其他應用程式"),
    205: ("KEEP CURRENT", "保持当前", "保持目前"),
    206: ("ADD", "添加", "新增"),
    207: ("REMOVE", "删除", "移除"),
    208: ("OPEN WINDOWS", "已打开的窗口", "已開啟的視窗"),
    209: ("OR TYPE A NAME", "或输入名称", "或輸入名稱"),
    210: ("No window list here: type the application's name (WM_CLASS, app id or game.exe).",
          "此处无法列出窗口：请输入应用名称（WM_CLASS、app id 或 game.exe）。",
          "此處無法列出視窗：請輸入應用程式名稱（WM_CLASS、app id 或 game.exe）。"),
    211: ("This desktop does not tell which window is in front, so switching stays idle here.",
          "此桌面不提供前台窗口信息，自动切换在此不会工作。",
          "此桌面不提供前景視窗資訊，自動切換在此不會運作。"),
    212: ("Rules are kept in", "规则保存在", "規則儲存在"),
    213: ("Cannot turn automatic switching on or off", "无法开启或关闭自动切换", "無法開啟或關閉自動切換"),
    214: ("Cannot save the rules", "无法保存规则", "無法儲存規則"),
    215: ("A rule for this application exists already.", "此应用已有规则。", "此應用程式已有規則。"),
    216: ("Lines the switcher skips:", "切换器跳过的行：", "切換器略過的行："),
    # WHEN AWAY: the profile while the screen is locked or saved, the user idle or the
    # computer asleep, and after how many idle minutes.
    220: ("WHEN AWAY", "离开时", "離開時"),
    221: ("OFF", "关闭", "關閉"),
    222: ("AFTER IDLE", "闲置后", "閒置後"),
    223: ("MIN", "分钟", "分鐘"),
    224: ("NEVER", "从不", "從不"),
}
