# The source tree is cut into rooms: folders of one concern each (Source/Engine/Blocks,
# Source/Presets/Packs, Source/UI/Editor/Browser, ...). Headers are included by their bare name,
# so every room is an include folder of the target that compiles it; tools/check-layers.py keeps
# the includes going down from room to room.
#
# kalvor_rooms (<out-var> <folder>...) sets <out-var> to every folder at or below the given ones
# (relative to Source/) that holds a header, sorted.
function (kalvor_rooms out)
    set (_rooms)
    foreach (_top IN LISTS ARGN)
        file (GLOB_RECURSE _headers CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/Source/${_top}/*.h")
        foreach (_header IN LISTS _headers)
            get_filename_component (_dir "${_header}" DIRECTORY)
            list (APPEND _rooms "${_dir}")
        endforeach()
    endforeach()
    list (REMOVE_DUPLICATES _rooms)
    list (SORT _rooms)
    set (${out} ${_rooms} PARENT_SCOPE)
endfunction()
