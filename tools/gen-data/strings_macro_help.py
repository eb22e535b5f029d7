"""Strings of the macro page's hand-editing boxes and action lines and of the
KEY page's key box; indexes 480 .. 499."""

STRINGS = {
    # The mouse buttons of the macro page's drop-down (LEFT, RIGHT and MIDDLE are 51 .. 53).
    480: ("BACKWARD", "后退键", "上一頁鍵"),
    481: ("FORWARD", "前进键", "下一頁鍵"),
    # The key capture box before a key is pressed: "KEY【 PRESS ANY 】".
    482: ("PRESS ANY", "按任意键", "按任意鍵"),
    # The delay box: "DELAY【 1000 】ms".
    483: ("DELAY", "延时", "延遲"),
    484: ("ms", "毫秒", "毫秒"),
    # The command of an action line as the list shows it ("[Down]"); the macro file keeps
    # the English words.
    485: ("Down", "按下", "按下"),
    486: ("Up", "松开", "放開"),
    487: ("Delay", "延时", "延遲"),
    # The KEY page's box that takes a dragged key: "【 KEYS 】".
    488: ("KEYS", "拖入按键", "拖入按鍵"),
}
