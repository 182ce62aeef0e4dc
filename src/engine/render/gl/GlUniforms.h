/*
 * Looks a uniform up in the program and writes it only where the location is not negative, so one
 * caller can serve programs that lack some of the uniforms. The glUniform calls act on the program
 * in use, so glUseProgram with the same program must come first.
 */
#pragma once
// Uniform setters by name for a program; unknown names are skipped.
#include "engine/core/Math.h"
#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/GlDevice.h"

namespace wk::gl {

inline void SetMatrix(GlProgram& p, const char* name, const Mat4& m) {
    int loc = p.Location(name);
    if (loc >= 0) glUniformMatrix4fv(loc, 1, GL_FALSE, m.m);
}

inline void SetVec4(GlProgram& p, const char* name, const Vec4& v) {
    int loc = p.Location(name);
    if (loc >= 0) glUniform4f(loc, v.x, v.y, v.z, v.w);
}

inline void SetVec3(GlProgram& p, const char* name, const Vec3& v) {
    int loc = p.Location(name);
    if (loc >= 0) glUniform3f(loc, v.x, v.y, v.z);
}

inline void SetFloat(GlProgram& p, const char* name, float v) {
    int loc = p.Location(name);
    if (loc >= 0) glUniform1f(loc, v);
}

inline void SetNormalMatrix(GlProgram& p, const Mat4& model) {
    int loc = p.Location("uNormalMatrix");
    if (loc < 0) return;
    // The inverse transpose keeps normals perpendicular under uneven scale: scaling by (2, 1, 1)
    // scales them by (0.5, 1, 1), and the shaders normalize the result.
    Mat4 n = model.Inverse().Transposed();
    float m3[9] = {n.m[0], n.m[1], n.m[2], n.m[4], n.m[5], n.m[6], n.m[8], n.m[9], n.m[10]};
    glUniformMatrix3fv(loc, 1, GL_FALSE, m3);
}

}  // namespace wk::gl
