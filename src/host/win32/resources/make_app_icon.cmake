# Builds the icon group from the app icon: 16, 32 and 48 pixels at 4, 8 and 32 bits per pixel
# (palette images for old shells and small sizes) and 256 pixels at 32 bits per pixel.
# Run with -DCONVERT=<ImageMagick convert> -DSOURCE=<png or empty> -DOUTPUT=<ico>.
if(NOT SOURCE)
    # No app icon yet: a plain placeholder keeps the program buildable.
    get_filename_component(output_dir "${OUTPUT}" DIRECTORY)
    set(SOURCE "${output_dir}/app_icon_placeholder.png")
    execute_process(
        COMMAND "${CONVERT}" -size 256x256 xc:none -fill "#5b3df5"
                -draw "roundrectangle 16,16 240,240 48,48" -fill white
                -draw "polygon 100,76 100,180 188,128" "PNG32:${SOURCE}"
        COMMAND_ERROR_IS_FATAL ANY)
endif()

set(images)
foreach(size 16 32 48)
    list(APPEND images
         "(" -clone 0 -resize ${size}x${size} -colors 16 -type Palette ")"
         "(" -clone 0 -resize ${size}x${size} -colors 256 -type Palette ")"
         "(" -clone 0 -resize ${size}x${size} -type TrueColorAlpha ")")
endforeach()
list(APPEND images "(" -clone 0 -resize 256x256 -type TrueColorAlpha ")")

execute_process(
    COMMAND "${CONVERT}" "${SOURCE}" -background none ${images} -delete 0 "${OUTPUT}"
    COMMAND_ERROR_IS_FATAL ANY)
