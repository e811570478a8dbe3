# Warnings for every target of ours; errors in CI. -Wnull-dereference is left out: at -O2 it
# fires inside Qt's own headers (QPointer, Q_GLOBAL_STATIC) where nothing can be null.
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align
                    -Woverloaded-virtual -Wformat=2)
if(KEVORA_WERROR)
    add_compile_options(-Werror)
endif()

if(KEVORA_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

# Text must never silently turn into Latin-1 or lose characters.
add_compile_definitions(QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_URL_CAST_FROM_STRING
                        QT_USE_QSTRINGBUILDER)

# The C++ that the QML compiler generates for a QML module shadows its own parameters; a module
# target compiles that code together with ours, so -Wshadow has to go there.
function(kevora_allow_generated_qml_code target)
    target_compile_options(${target} PRIVATE -Wno-shadow)
endfunction()
