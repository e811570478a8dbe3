import QtQuick
import QtQuick.Controls

// The navigation-stack side of the route table: finding a screen's stack and pushing or popping
// on it. Kept apart from the table, which every document of the app module loads with the module,
// so that the first frames (which use no control) need not wait for the controls library.
QtObject {
    function push(from, address, properties, immediate) {
        const stack = from ? from.StackView.view : null;
        if (!stack)
            return null;
        return stack.push(address, properties,
                          immediate ? StackView.Immediate : StackView.PushTransition);
    }

    function replace(from, address, properties, immediate) {
        const stack = from ? from.StackView.view : null;
        if (!stack)
            return null;
        return stack.replace(from, address, properties,
                             immediate ? StackView.Immediate : StackView.ReplaceTransition);
    }

    function pop(from, immediate) {
        const stack = from ? from.StackView.view : null;
        if (!stack || stack.currentItem !== from || stack.depth < 2)
            return false;
        stack.pop(immediate ? StackView.Immediate : StackView.PopTransition);
        return true;
    }
}
