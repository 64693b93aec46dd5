// A static library whose only content is its embedded resources (see CMakeLists.txt).
int ResourceSelfTestLibrary() { return 0; }
