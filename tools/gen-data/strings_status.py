"""Strings of the keyboard's state on screen, the scene's prompts and notices, the tool
tips of icon-only buttons and the reasons a rename is refused; indexes 115 .. 199."""

STRINGS = {
    # The keyboard's state (start screen and the status line of every page).
    115: ("CONNECTED", "已连接", "已連接"),
    116: ("NOT CONNECTED", "未连接", "未連接"),
    117: ("NO ACCESS", "无访问权限", "無存取權限"),
    118: ("Plug in the R5.", "请插入 R5 键盘。", "請插入 R5 鍵盤。"),
    119: ("The R5 is plugged in, but this user may not open it. Install the access rule "
          "(tools/install-udev-rule.sh, or the package), then plug the keyboard in again.",
          "R5 已插入，但当前用户无权打开它。请安装访问规则（tools/install-udev-rule.sh 或软件包），然后重新插拔键盘。",
          "R5 已插入，但目前使用者無權開啟它。請安裝存取規則（tools/install-udev-rule.sh 或套件），然後重新插拔鍵盤。"),
    120: ("MODEL", "型号", "型號"),
    121: ("FIRMWARE", "固件", "韌體"),
    122: ("LAYOUT", "布局", "佈局"),
    123: ("KEYBOARD MODE", "键盘模式", "鍵盤模式"),
    124: ("PROFILE", "配置", "設定檔"),
    125: ("STANDARD", "标准", "標準"),
    126: ("GAMING", "游戏", "遊戲"),
    127: ("UNKNOWN", "未知", "未知"),
    128: ("Choose a function on the left to set up the keyboard.", "在左侧选择一项功能来设置键盘。",
          "在左側選擇一項功能來設定鍵盤。"),
    # Prompt buttons (APPLY is 107, CANCEL 78, RESET 77, LOAD 84).
    129: ("DISCARD", "放弃", "捨棄"),
    130: ("KEEP", "保留", "保留"),
    131: ("OK", "确定", "確定"),
    # Changes not applied.
    132: ("Changes not applied", "有未应用的更改", "有未套用的變更"),
    133: ("The changes on %1 are not applied yet.", "%1 上的更改尚未应用。", "%1 上的變更尚未套用。"),
    134: ("Apply them to %1 before switching to %2, or discard them?",
          "切换到 %2 之前，要将它们应用到 %1，还是放弃？", "切換到 %2 之前，要將它們套用到 %1，還是捨棄？"),
    135: ("Apply them before leaving the page, or discard them?", "离开此页面之前，要应用还是放弃这些更改？",
          "離開此頁面之前，要套用還是捨棄這些變更？"),
    136: ("Apply them before closing, or discard them?", "关闭之前，要应用还是放弃这些更改？",
          "關閉之前，要套用還是捨棄這些變更？"),
    137: ("The keyboard changed its lighting", "键盘更改了灯光", "鍵盤變更了燈光"),
    138: ("The keyboard changed its lighting by itself. Apply your changes over it, or discard them "
          "and show the keyboard's lighting?",
          "键盘自行更改了灯光。要用您的更改覆盖它，还是放弃您的更改并显示键盘的灯光？",
          "鍵盤自行變更了燈光。要以您的變更覆蓋它，還是捨棄您的變更並顯示鍵盤的燈光？"),
    139: ("The keyboard changed underneath", "键盘已被其他程序更改", "鍵盤已被其他程式變更"),
    140: ("Another program made %1 the keyboard's current profile.", "另一个程序将 %1 设为键盘的当前配置。",
          "另一個程式將 %1 設為鍵盤的目前設定檔。"),
    141: ("Another program changed %1, the current profile.", "另一个程序更改了当前配置 %1。",
          "另一個程式變更了目前設定檔 %1。"),
    142: ("Your changes on %1 are not applied and are kept here; APPLY writes them to %2.",
          "您在 %1 上未应用的更改已保留；应用时将写入 %2。", "您在 %1 上未套用的變更已保留；套用時將寫入 %2。"),
    # Confirmations.
    143: ("Return the keys and the lighting on every page to the defaults? Nothing reaches the "
          "keyboard until you apply.",
          "将所有页面上的按键和灯光恢复为默认值？在应用之前不会写入键盘。",
          "將所有頁面上的按鍵和燈光恢復為預設值？在套用之前不會寫入鍵盤。"),
    144: ("Reset %1 to the defaults? Its keys, lighting and pictures are replaced in the profile file.",
          "将 %1 恢复为默认值？配置文件中的按键、灯光和图案将被替换。",
          "將 %1 恢復為預設值？設定檔中的按鍵、燈光和圖案將被取代。"),
    145: ("Load a profile file over %1, the current profile? What %1 holds now is replaced, and "
          "changes not applied on the pages are lost.",
          "将配置文件载入到当前配置 %1？%1 现有的内容将被替换，页面上未应用的更改将丢失。",
          "將設定檔載入到目前設定檔 %1？%1 現有的內容將被取代，頁面上未套用的變更將遺失。"),
    146: ("Reset the lighting on this page to the defaults? All five USER DEFINE pictures are "
          "cleared. Nothing reaches the keyboard until you apply.",
          "将此页面的灯光恢复为默认值？全部五个自定义图案都将被清除。在应用之前不会写入键盘。",
          "將此頁面的燈光恢復為預設值？全部五個自訂圖案都將被清除。在套用之前不會寫入鍵盤。"),
    # Writes the keyboard did not take.
    147: ("Not written to the keyboard", "未写入键盘", "未寫入鍵盤"),
    148: ("The keyboard did not take: %1.", "键盘未接收：%1。", "鍵盤未接收：%1。"),
    149: ("The settings are kept in the profile. The keyboard may need to be plugged in again; "
          "then apply once more.",
          "设置已保存在配置中。可能需要重新插拔键盘，然后再应用一次。",
          "設定已儲存在設定檔中。可能需要重新插拔鍵盤，然後再套用一次。"),
    150: ("The keyboard is not connected.", "键盘未连接。", "鍵盤未連接。"),
    151: ("key assignments", "按键设置", "按鍵設定"),
    152: ("lighting", "灯光", "燈光"),
    153: ("palette", "调色板", "調色盤"),
    154: ("user picture", "自定义图案", "自訂圖案"),
    155: ("macro", "宏", "巨集"),
    156: ("keyboard mode", "键盘模式", "鍵盤模式"),
    157: ("profile switch", "配置切换", "設定檔切換"),
    158: ("other settings", "其他设置", "其他設定"),
    # The gaming-mode box, after the keyboard's own answer.
    159: ("The keyboard stayed in standard mode.", "键盘仍处于标准模式。", "鍵盤仍處於標準模式。"),
    160: ("The keyboard stayed in gaming mode.", "键盘仍处于游戏模式。", "鍵盤仍處於遊戲模式。"),
    161: ("The keyboard did not answer: its mode is unchanged.", "键盘没有响应：模式未改变。",
          "鍵盤沒有回應：模式未改變。"),
    # A refused rename.
    162: ("Cannot rename", "无法重命名", "無法重新命名"),
    163: ("A macro named \"%1\" exists already.", "名为“%1”的宏已存在。", "名為「%1」的巨集已存在。"),
    164: ("\"%1\" cannot be a macro name: it may not hold / or \\, nor be . or ..",
          "“%1”不能作为宏名称：不能包含 / 或 \\，也不能是 . 或 ..",
          "「%1」不能作為巨集名稱：不能包含 / 或 \\，也不能是 . 或 .."),
    165: ("\"%1\" is too long for a macro name.", "“%1”作为宏名称太长。", "「%1」作為巨集名稱太長。"),
    166: ("The macro file could not be renamed; it keeps its name.", "无法重命名宏文件，它保留原名称。",
          "無法重新命名巨集檔案，它保留原名稱。"),
    # Tool tips of icon-only buttons (RESET is 77, APPLY 107).
    167: ("SETTINGS", "设置", "設定"),
    168: ("CLOSE", "关闭", "關閉"),
    169: ("HELP", "帮助", "說明"),
    170: ("RECORD", "录制", "錄製"),
    171: ("STOP RECORDING", "停止录制", "停止錄製"),
    172: ("ADD KEY", "添加按键", "新增按鍵"),
    173: ("ADD DELAY", "添加延迟", "新增延遲"),
    174: ("ADD MOUSE BUTTON", "添加鼠标按键", "新增滑鼠按鍵"),
    175: ("NEW MACRO", "新建宏", "新增巨集"),
    176: ("DELETE MACRO", "删除宏", "刪除巨集"),
    177: ("RESET THIS KEY", "重置此按键", "重設此按鍵"),
    # Edits kept over another program's change: where they go.
    178: ("Kept changes: APPLY writes them to %1.", "保留的更改：应用时写入 %1。", "保留的變更：套用時寫入 %1。"),
    # The settings panel closing with choices not applied (133 names the panel, 167).
    179: ("Apply them, so that the next start keeps them, or discard them?",
          "要应用它们（下次启动时仍然有效），还是放弃？", "要套用它們（下次啟動時仍然有效），還是捨棄？"),
    # A simulated keyboard, on the start screen and the status line.
    180: ("SIMULATED", "模拟", "模擬"),
    # The macro page while it records: the mark, and its name with the number of lines.
    190: ("RECORDING", "录制中", "錄製中"),
    191: ("RECORDING, %1 ACTIONS", "录制中，%1 个动作", "錄製中，%1 個動作"),
}
