# Libraries from Debian packages (installed by scripts/setup).
find_package(Threads REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(glm REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(Bullet REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(SDL2 REQUIRED)
find_package(OpenGL REQUIRED)

# Bullet's config gives variables, not targets.
add_library(bullet_libs INTERFACE)
target_include_directories(bullet_libs SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
foreach(lib BulletDynamics BulletCollision LinearMath)
  find_library(BULLET_${lib}_LIB ${lib} REQUIRED)
  target_link_libraries(bullet_libs INTERFACE ${BULLET_${lib}_LIB})
endforeach()

# Recast/Detour ships headers and libraries only.
find_path(RECAST_INCLUDE_DIR recastnavigation/Recast.h REQUIRED)
add_library(recast_libs INTERFACE)
target_include_directories(recast_libs SYSTEM INTERFACE ${RECAST_INCLUDE_DIR}/recastnavigation)
foreach(lib DetourCrowd Detour Recast)
  find_library(RECAST_${lib}_LIB ${lib} REQUIRED)
  target_link_libraries(recast_libs INTERFACE ${RECAST_${lib}_LIB})
endforeach()

find_path(STB_INCLUDE_DIR stb/stb_truetype.h REQUIRED)
add_library(stb_headers INTERFACE)
target_include_directories(stb_headers SYSTEM INTERFACE ${STB_INCLUDE_DIR}/stb)

find_library(SDL2_MIXER_LIB SDL2_mixer REQUIRED)
