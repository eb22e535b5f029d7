"""The scene's string table in the three shipped languages, by index (1 .. 115 after the font).

Index 86 is the label of the fourth function-menu button (the backlighting page) and
index 92 the colour label of the backlighting page; this keyboard has no sensor and no
"yo-yo" effect, so those two entries carry the texts the R5 pages need.
"""

# (English, Simplified Chinese, Traditional Chinese); entry i of this list is strings/<i+1>.
STRINGS = [
    ("OPTIONS", "选项", "選項"),                                   # 1
    ("LOOP", "循环", "循環"),                                      # 2
    ("SPEED", "速度", "速度"),                                     # 3
    ("BRIGHTNESS", "亮度", "亮度"),                                # 4
    ("DIRECTION", "方向", "方向"),                                 # 5
    ("PAINTING", "手绘灯效", "手繪燈效"),                          # 6
    ("EFFECTS", "内置灯效", "內建燈效"),                           # 7
    ("USER DEFINE 1", "自定义 1", "自訂 1"),                       # 8
    ("USER DEFINE 2", "自定义 2", "自訂 2"),                       # 9
    ("USER DEFINE 3", "自定义 3", "自訂 3"),                       # 10
    ("USER DEFINE 4", "自定义 4", "自訂 4"),                       # 11
    ("USER DEFINE 5", "自定义 5", "自訂 5"),                       # 12
    ("STATIC", "常亮", "恆亮"),                                    # 13
    ("BREATHING", "呼吸", "呼吸"),                                 # 14
    ("WAVE", "波浪", "波浪"),                                      # 15
    ("INDUCTION DARKEN", "感应渐暗", "感應漸暗"),                  # 16
    ("MARQUEE", "跑马灯", "跑馬燈"),                               # 17
    ("RIPPLE", "涟漪", "漣漪"),                                    # 18
    ("INDUCTION BRIGHTEN", "感应渐亮", "感應漸亮"),                # 19
    ("NEON", "霓虹", "霓虹"),                                      # 20
    ("MARQUEE COLORFUL", "彩色跑马灯", "彩色跑馬燈"),              # 21
    ("RAINING", "雨滴", "雨滴"),                                   # 22
    ("MARQUEE CIRCLE", "环形跑马灯", "環形跑馬燈"),                # 23
    ("SPOTLIGHT", "聚光灯", "聚光燈"),                             # 24
    ("ROTATION", "旋转", "旋轉"),                                  # 25
    ("SKIN", "皮肤", "外觀"),                                      # 26
    ("SOUND", "声音", "聲音"),                                     # 27
    ("ANIMATED", "动画", "動畫"),                                  # 28
    ("LANGUAGE", "语言", "語言"),                                  # 29
    ("BACKGROUND", "背景", "背景"),                                # 30
    ("ON", "开", "開"),                                            # 31
    ("OFF", "关", "關"),                                           # 32
    ("TEXT", "文字", "文字"),                                      # 33
    ("SIZE", "大小", "大小"),                                      # 34
    ("COLOR", "颜色", "顏色"),                                     # 35
    ("BRIGHTNESS", "亮度", "亮度"),                                # 36
    ("NORMAL", "标准", "標準"),                                    # 37
    ("LARGER", "较大", "較大"),                                    # 38
    ("SKIN 1", "皮肤 1", "外觀 1"),                                # 39
    ("SKIN 2", "皮肤 2", "外觀 2"),                                # 40
    ("SKIN 3", "皮肤 3", "外觀 3"),                                # 41
    ("SKIN 4", "皮肤 4", "外觀 4"),                                # 42
    ("SKIN 5", "皮肤 5", "外觀 5"),                                # 43
    ("MACRO", "宏", "巨集"),                                       # 44
    ("ACTION", "动作", "動作"),                                    # 45
    ("KEYBOARD", "键盘", "鍵盤"),                                  # 46
    ("MOUSE", "鼠标", "滑鼠"),                                     # 47
    ("MEDIA", "多媒体", "多媒體"),                                 # 48
    ("COMBO KEY", "组合键", "組合鍵"),                             # 49
    ("MACRO", "宏", "巨集"),                                       # 50
    ("LEFT", "左键", "左鍵"),                                      # 51
    ("RIGHT", "右键", "右鍵"),                                     # 52
    ("MIDDLE", "中键", "中鍵"),                                    # 53
    ("B4", "后退键", "上一頁鍵"),                                  # 54
    ("B5", "前进键", "下一頁鍵"),                                  # 55
    ("NEXT TRACK", "下一曲", "下一首"),                            # 56
    ("PREVIOUS TRACK", "上一曲", "上一首"),                        # 57
    ("STOP", "停止", "停止"),                                      # 58
    ("PLAY / PAUSE", "播放 / 暂停", "播放 / 暫停"),                # 59
    ("MUTE", "静音", "靜音"),                                      # 60
    ("VOLUME UP", "音量增大", "音量增大"),                         # 61
    ("VOLUME DOWN", "音量减小", "音量減小"),                       # 62
    ("MEDIA SELECT", "媒体播放器", "媒體播放器"),                  # 63
    ("MAIL", "邮件", "郵件"),                                      # 64
    ("CALCULATOR", "计算器", "計算機"),                            # 65
    ("MY COMPUTER", "我的电脑", "我的電腦"),                       # 66
    ("WWW SEARCH", "网页搜索", "網頁搜尋"),                        # 67
    ("WWW HOME", "浏览器主页", "瀏覽器首頁"),                      # 68
    ("WWW BACK", "网页后退", "網頁上一頁"),                        # 69
    ("WWW FORWARD", "网页前进", "網頁下一頁"),                     # 70
    ("WWW STOP", "网页停止", "網頁停止"),                          # 71
    ("WWW REFRESH", "网页刷新", "網頁重新整理"),                   # 72
    ("WWW FAVORITES", "收藏夹", "我的最愛"),                       # 73
    ("KEY", "按键", "按鍵"),                                       # 74
    ("MACRO", "宏", "巨集"),                                       # 75
    ("COLOR", "灯光", "燈光"),                                     # 76
    ("RESET", "重置", "重設"),                                     # 77
    ("CANCEL", "取消", "取消"),                                    # 78
    ("GAMING MODE", "游戏模式", "遊戲模式"),                       # 79
    ("DELETE", "删除", "刪除"),                                    # 80
    ("CUT", "剪切", "剪下"),                                       # 81
    ("PASTE", "粘贴", "貼上"),                                     # 82
    ("COPY", "复制", "複製"),                                      # 83
    ("LOAD", "导入", "匯入"),                                      # 84
    ("SAVE", "导出", "匯出"),                                      # 85
    ("BACKLIGHT", "背光", "背光"),                                 # 86
    ("LED POWER ON", "背光灯效", "背光燈效"),                      # 87
    ("TWINKLING", "闪烁", "閃爍"),                                 # 88
    ("GLIDING", "流光", "流光"),                                   # 89
    ("FINGER MOVING", "指尖跟随", "指尖跟隨"),                     # 90
    ("VERTICAL FLIPPING", "垂直翻转", "垂直翻轉"),                 # 91
    ("COLOR", "颜色", "顏色"),                                     # 92
    ("FIRE KEY", "连发键", "連發鍵"),                              # 93
    ("TRIPLE CLICK", "三连击", "三連擊"),                          # 94
    ("DPI SWITCH", "DPI 切换", "DPI 切換"),                        # 95
    ("NORMAL PLAY", "单次播放", "單次播放"),                       # 96
    ("TIMES", "次数", "次數"),                                     # 97
    ("ALWAYS REPEAT", "无限循环", "無限循環"),                     # 98
    ("REPEAT ON PRESSED", "按住时重复", "按住時重複"),             # 99
    ("POLLING RATE", "回报率", "回報率"),                          # 100
    ("CURSOR SPEED", "指针速度", "指標速度"),                      # 101
    ("VERTICAL SCROLL SPEED", "垂直滚动速度", "垂直捲動速度"),     # 102
    ("DOUBLE CLICK SPEED", "双击速度", "連按兩下速度"),            # 103
    ("DPI LEVEL", "DPI 档位", "DPI 段數"),                         # 104
    ("DPI INDICATOR LED", "DPI 指示灯", "DPI 指示燈"),             # 105
    ("DEFAULT", "默认", "預設"),                                   # 106
    ("APPLY", "应用", "套用"),                                     # 107
    ("SCROLL SWAP", "滚轮反向", "滾輪反向"),                       # 108
    ("SCROLL UP", "滚轮向上", "滾輪向上"),                         # 109
    ("SCROLL DOWN", "滚轮向下", "滾輪向下"),                       # 110
    ("LED CONTROL", "灯光控制", "燈光控制"),                       # 111
    ("RENAME", "重命名", "重新命名"),                              # 112
    ("ALL RESET", "全部重置", "全部重設"),                         # 113
    ("ALL SAVE", "全部保存", "全部儲存"),                          # 114
]

# msg/0 .. msg/3: macro-too-long title and text, picture-cannot-be-opened title and the
# text that the picture's path follows; msg/4 and msg/5: title and text of the warning that
# a change could not be saved (the file and the reason follow the text); msg/6 and msg/7:
# title and text of the warning that a file of the program is not read (what it is follows).
MESSAGES = [
    ("Macro Too Long", "宏过长", "巨集過長"),
    ("This macro is too long for a keyboard macro slot, which holds at most 31 keystrokes "
     "(fewer when the macro has delays). Remove some actions or delays and save it again.",
     "此宏超出键盘宏存储空间：每个宏最多 31 次按键，含延时则更少。请删减部分动作或延时后重新保存。",
     "此巨集超出鍵盤巨集儲存空間：每個巨集最多 31 次按鍵，含延遲則更少。請刪減部分動作或延遲後重新儲存。"),
    ("Cannot Open Picture", "无法打开图片", "無法開啟圖片"),
    ("The picture cannot be opened: ", "无法打开此图片：", "無法開啟此圖片："),
    ("Cannot Save", "无法保存", "無法儲存"),
    ("The change could not be saved, and the file keeps its earlier content. Later changes are not "
     "saved either until this is solved. Check that the disk has free space and that this folder "
     "can be written.",
     "更改未能保存，文件保留原有内容。在问题解决之前，后续更改也不会被保存。请检查磁盘是否有剩余空间，以及该文件夹是否可写。",
     "變更未能儲存，檔案保留原有內容。在問題解決之前，後續變更也不會被儲存。請檢查磁碟是否有剩餘空間，以及該資料夾是否可寫入。"),
    ("Cannot Read", "无法读取", "無法讀取"),
    ("A file of the program is not read, so the window does not use what it should hold. Only a "
     "regular file is read there; a change saved later puts one in its place (a folder there is "
     "left alone):",
     "程序的一个文件未被读取，因此窗口不会使用其中应有的内容。该处只读取普通文件；之后保存更改时会在该处放入一个普通文件（若该处是文件夹则保持不动）：",
     "程式的一個檔案未被讀取，因此視窗不會使用其中應有的內容。該處只讀取一般檔案；之後儲存變更時會在該處放入一個一般檔案（若該處是資料夾則保持不動）："),
]

FONTS = ("DejaVu Sans", "WenQuanYi Micro Hei", "WenQuanYi Micro Hei")

# Each language's name in its own script, as the language list shows it (language/name).
OWN_NAMES = ("English", "中文（简体）", "中文（繁體）")

# Language file codes (language and country numbers of the file-name scheme).
CODES = ("031000", "025044", "025208")

assert len(STRINGS) == 114, len(STRINGS)

# Strings the scene gained later, by index, each range in a module of its own so that the
# features that add them never touch the same lines:
#   115 .. 199  strings_status.py  the keyboard's state on screen, prompts, tool tips, refusals
#   200 .. 239  strings_auto.py    automatic profile switching (the AUTO page)
#   240 .. 399  strings_access.py  names and descriptions for screen readers, shortcuts
#   400 .. 419  strings_profile.py a profile switch the keyboard did not take, its profile found
#   420 .. 439  strings_profile_io.py  LOAD and SAVE of profile files said; the KEY page's
#               gaming-mode hint and its list of remapped keys
#   440 .. 459  strings_tips.py    tool tips of icon-only buttons
#   460 .. 479  strings_small.py   the keyboard's layout by name, AUTO's empty window list
#   480 .. 499  strings_macro_help.py  the macro page's boxes and lines, the help in the window
# Each module holds a dict STRINGS = {index: (English, Simplified Chinese, Traditional
# Chinese)}. Indexes with no string read as empty (the scene falls back to English).
RANGES = {"strings_status": (115, 199), "strings_auto": (200, 239), "strings_access": (240, 399),
          "strings_profile": (400, 419), "strings_profile_io": (420, 439), "strings_tips": (440, 459),
          "strings_small": (460, 479), "strings_macro_help": (480, 499)}


def all_strings():
    """The whole table: {index: (en, zh_CN, zh_TW)} for 1 .. the highest index in use."""
    import importlib
    table = {i: row for i, row in enumerate(STRINGS, start=1)}
    for name, (low, high) in RANGES.items():
        try:
            extra = importlib.import_module(name).STRINGS
        except ModuleNotFoundError:
            continue
        for index, row in extra.items():
            assert low <= index <= high, (name, index)
            assert len(row) == 3 and all(row), (name, index)
            table[index] = row
    return table
