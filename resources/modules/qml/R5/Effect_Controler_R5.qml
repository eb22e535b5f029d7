import QtQuick

// Lighting preview of the colour page: placeholder until it is built.
Item {
    id: effect_Controler_R5
    function play(index) { }
}
