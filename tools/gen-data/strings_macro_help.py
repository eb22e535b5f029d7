"""Strings of the macro page's hand-editing boxes and action lines and of the
KEY page's key box; indexes 400 .. 419."""

STRINGS = {
    # The mouse buttons of the macro page's drop-down (LEFT, RIGHT and MIDDLE are 51 .. 53).
    400: ("BACKWARD", "后退键", "上一頁鍵"),
    401: ("FORWARD", "前进键", "下一頁鍵"),
    # The key capture box before a key is pressed: "KEY【 PRESS ANY 】".
    402: ("PRESS ANY", "按任意键", "按任意鍵"),
    # The delay box: "DELAY【 1000 】ms".
    403: ("DELAY", "延时", "延遲"),
    404: ("ms", "毫秒", "毫秒"),
    # The command of an action line as the list shows it ("[Down]"); the macro file keeps
    # the English words.
    405: ("Down", "按下", "按下"),
    406: ("Up", "松开", "放開"),
    407: ("Delay", "延时", "延遲"),
    # The KEY page's box that takes a dragged key: "【 KEYS 】".
    408: ("KEYS", "拖入按键", "拖入按鍵"),
}
