// The one place stb_truetype (and the rectangle packer it uses) is compiled: the field below calls stb's
// inside test, which is private to this file. The packer must come first, or the rasteriser brings its own
// stand-in packer and clashes with it.
#define STB_RECT_PACK_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include "engine/render/GlyphDistanceField.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

// Rounding moves a computed distance by far less than this (in pixels); keeping every cut this far on the
// safe side means a skipped edge could never have given a smaller distance than the one kept.
constexpr float SAFETY_PIXELS = 1.0f / 64.0f;

// stb's winding of the ray from far left to (x, y) over the edges its row can cross, in stb's arithmetic;
// `y` is already nudged off the vertices.
int Crossings(float x, float y, const std::vector<int>& crossing, stbtt_vertex* verts) {
    float orig[2], ray[2] = {1, 0};
    int winding = 0;
    orig[0] = x;
    orig[1] = y;
    for (const int i : crossing) {
        if (verts[i].type == STBTT_vline) {
            int x0 = (int)verts[i - 1].x, y0 = (int)verts[i - 1].y;
            int x1 = (int)verts[i].x, y1 = (int)verts[i].y;
            if (x > STBTT_min(x0, x1)) {
                float xInter = (y - y0) / (y1 - y0) * (x1 - x0) + x0;
                if (xInter < x) winding += (y0 < y1) ? 1 : -1;
            }
            continue;
        }
        int x0 = (int)verts[i - 1].x, y0 = (int)verts[i - 1].y;
        int x1 = (int)verts[i].cx, y1 = (int)verts[i].cy;
        int x2 = (int)verts[i].x, y2 = (int)verts[i].y;
        int ax = STBTT_min(x0, STBTT_min(x1, x2));
        if (!(x > ax)) continue;
        float q0[2], q1[2], q2[2];
        float hits[2][2];
        q0[0] = (float)x0;
        q0[1] = (float)y0;
        q1[0] = (float)x1;
        q1[1] = (float)y1;
        q2[0] = (float)x2;
        q2[1] = (float)y2;
        if (equal(q0, q1) || equal(q1, q2)) {
            x0 = (int)verts[i - 1].x;
            y0 = (int)verts[i - 1].y;
            x1 = (int)verts[i].x;
            y1 = (int)verts[i].y;
            if (y > STBTT_min(y0, y1) && y < STBTT_max(y0, y1) && x > STBTT_min(x0, x1)) {
                float xInter = (y - y0) / (y1 - y0) * (x1 - x0) + x0;
                if (xInter < x) winding += (y0 < y1) ? 1 : -1;
            }
        } else {
            int numHits = stbtt__ray_intersect_bezier(orig, ray, q0, q1, q2, hits);
            if (numHits >= 1)
                if (hits[0][0] < 0) winding += (hits[0][1] < 0 ? -1 : 1);
            if (numHits >= 2)
                if (hits[1][0] < 0) winding += (hits[1][1] < 0 ? -1 : 1);
        }
    }
    return winding;
}

} // namespace

unsigned char* GlyphDistanceField::MakeWithStb(const stbtt_fontinfo& info, float scale, int glyph,
                                               int padding, unsigned char onEdge, float pixelDistScale,
                                               int* width, int* height, int* xoff, int* yoff) {
    return stbtt_GetGlyphSDF(&info, scale, glyph, padding, onEdge, pixelDistScale, width, height, xoff, yoff);
}

// The arithmetic is stb's, expression for expression (float and double alike), so every distance it finds
// is the one stb finds; only which edges are measured differs.
unsigned char* GlyphDistanceField::Make(const stbtt_fontinfo& info, float scale, int glyph, int padding,
                                        unsigned char onEdge, float pixelDistScale, int* width, int* height,
                                        int* xoff, int* yoff) {
    float scaleX = scale, scaleY = scale;
    if (scale == 0) return nullptr;
    int ix0 = 0, iy0 = 0, ix1 = 0, iy1 = 0;
    stbtt_GetGlyphBitmapBoxSubpixel(&info, glyph, scale, scale, 0.0f, 0.0f, &ix0, &iy0, &ix1, &iy1);
    if (ix0 == ix1 || iy0 == iy1) return nullptr;
    ix0 -= padding;
    iy0 -= padding;
    ix1 += padding;
    iy1 += padding;
    const int w = ix1 - ix0;
    const int h = iy1 - iy0;
    if (width) *width = w;
    if (height) *height = h;
    if (xoff) *xoff = ix0;
    if (yoff) *yoff = iy0;
    // Bitmaps run downwards.
    scaleY = -scaleY;

    // Past this distance the value is 0 outside and 255 inside whatever the exact distance is, so no
    // nearer edge need be sought once none lies within it. stb starts from "far away" instead.
    float start = 999999.0f;
    if (pixelDistScale > 0.0f) {
        const float saturates = static_cast<float>(std::max<int>(onEdge, 255 - onEdge)) / pixelDistScale;
        start = std::min(start, saturates + 1.0f);
    }

    stbtt_vertex* verts = nullptr;
    const int numVerts = stbtt_GetGlyphShape(&info, glyph, &verts);
    auto* data = static_cast<unsigned char*>(STBTT_malloc(w * h, info.userdata));
    struct Edge {
        float invLength = 0.0f; // stb's precomputed value: 1 / length of a line, 1 / |b|^2 of a curve
        float boxX0 = 0.0f, boxY0 = 0.0f, boxX1 = 0.0f, boxY1 = 0.0f;
    };
    auto* edges = static_cast<Edge*>(
        STBTT_malloc(static_cast<int>(sizeof(Edge)) * std::max(numVerts, 1), info.userdata));
    for (int i = 0, j = numVerts - 1; i < numVerts; j = i++) {
        Edge& e = edges[i];
        e = Edge{};
        if (verts[i].type == STBTT_vline) {
            float x0 = verts[i].x * scaleX, y0 = verts[i].y * scaleY;
            float x1 = verts[j].x * scaleX, y1 = verts[j].y * scaleY;
            float dist = (float)STBTT_sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0));
            e.invLength = (dist == 0) ? 0.0f : 1.0f / dist;
        } else if (verts[i].type == STBTT_vcurve) {
            float x2 = verts[j].x * scaleX, y2 = verts[j].y * scaleY;
            float x1 = verts[i].cx * scaleX, y1 = verts[i].cy * scaleY;
            float x0 = verts[i].x * scaleX, y0 = verts[i].y * scaleY;
            float bx = x0 - 2 * x1 + x2, by = y0 - 2 * y1 + y2;
            float len2 = bx * bx + by * by;
            e.invLength = len2 != 0.0f ? 1.0f / (bx * bx + by * by) : 0.0f;
        }
        // The box of what the edge measures against: a line from the previous vertex, a curve through its
        // control point.
        if (i > 0 && (verts[i].type == STBTT_vline || verts[i].type == STBTT_vcurve)) {
            const float x0 = verts[i].x * scaleX, y0 = verts[i].y * scaleY;
            const float xp = verts[i - 1].x * scaleX, yp = verts[i - 1].y * scaleY;
            e.boxX0 = std::min(x0, xp);
            e.boxX1 = std::max(x0, xp);
            e.boxY0 = std::min(y0, yp);
            e.boxY1 = std::max(y0, yp);
            if (verts[i].type == STBTT_vcurve) {
                const float cx = verts[i].cx * scaleX, cy = verts[i].cy * scaleY;
                e.boxX0 = std::min(e.boxX0, cx);
                e.boxX1 = std::max(e.boxX1, cx);
                e.boxY0 = std::min(e.boxY0, cy);
                e.boxY1 = std::max(e.boxY1, cy);
            }
        }
    }
    // Whether every point of the edge lies farther than `reach` from the pixel centre (sx, sy).
    auto beyond = [](const Edge& e, float sx, float sy, float reach) {
        const float r = reach + SAFETY_PIXELS;
        const float dx = std::max({e.boxX0 - sx, sx - e.boxX1, 0.0f});
        const float dy = std::max({e.boxY0 - sy, sy - e.boxY1, 0.0f});
        return dx * dx + dy * dy > r * r;
    };
    // The nearest distance from (sx, sy) to edge i, or `minDist` when that is nearer; stb's measurement.
    auto measure = [&](int i, float sx, float sy, float minDist) {
        const Edge& e = edges[i];
        if (beyond(e, sx, sy, minDist)) return minDist;
        float x0 = verts[i].x * scaleX, y0 = verts[i].y * scaleY;
        if (verts[i].type == STBTT_vline) {
            float x1 = verts[i - 1].x * scaleX, y1 = verts[i - 1].y * scaleY;
            float dist, dist2 = (x0 - sx) * (x0 - sx) + (y0 - sy) * (y0 - sy);
            if (dist2 < minDist * minDist) minDist = (float)STBTT_sqrt(dist2);
            dist = (float)STBTT_fabs((x1 - x0) * (y0 - sy) - (y1 - y0) * (x0 - sx)) * e.invLength;
            if (dist < minDist) {
                float dx = x1 - x0, dy = y1 - y0;
                float px = x0 - sx, py = y0 - sy;
                float t = -(px * dx + py * dy) / (dx * dx + dy * dy);
                if (t >= 0.0f && t <= 1.0f) minDist = dist;
            }
            return minDist;
        }
        float x2 = verts[i - 1].x * scaleX, y2 = verts[i - 1].y * scaleY;
        float x1 = verts[i].cx * scaleX, y1 = verts[i].cy * scaleY;
        int num = 0;
        float ax = x1 - x0, ay = y1 - y0;
        float bx = x0 - 2 * x1 + x2, by = y0 - 2 * y1 + y2;
        float mx = x0 - sx, my = y0 - sy;
        float res[3] = {0.f, 0.f, 0.f};
        float px, py, t, it, dist2;
        float aInv = e.invLength;
        if (aInv == 0.0) {
            float a = 3 * (ax * bx + ay * by);
            float b = 2 * (ax * ax + ay * ay) + (mx * bx + my * by);
            float c = mx * ax + my * ay;
            if (a == 0.0) {
                if (b != 0.0) res[num++] = -c / b;
            } else {
                float discriminant = b * b - 4 * a * c;
                if (discriminant < 0) {
                    num = 0;
                } else {
                    float root = (float)STBTT_sqrt(discriminant);
                    res[0] = (-b - root) / (2 * a);
                    res[1] = (-b + root) / (2 * a);
                    num = 2;
                }
            }
        } else {
            float b = 3 * (ax * bx + ay * by) * aInv;
            float c = (2 * (ax * ax + ay * ay) + (mx * bx + my * by)) * aInv;
            float d = (mx * ax + my * ay) * aInv;
            num = stbtt__solve_cubic(b, c, d, res);
        }
        dist2 = (x0 - sx) * (x0 - sx) + (y0 - sy) * (y0 - sy);
        if (dist2 < minDist * minDist) minDist = (float)STBTT_sqrt(dist2);
        for (int k = 0; k < num && k < 3; ++k) {
            if (!(res[k] >= 0.0f && res[k] <= 1.0f)) continue;
            t = res[k], it = 1.0f - t;
            px = it * it * x0 + 2 * t * it * x1 + t * t * x2;
            py = it * it * y0 + 2 * t * it * y1 + t * t * y2;
            dist2 = (px - sx) * (px - sx) + (py - sy) * (py - sy);
            if (dist2 < minDist * minDist) minDist = (float)STBTT_sqrt(dist2);
        }
        return minDist;
    };

    // Per row: the edges a ray along it can cross (stb's tests that depend on the row alone), and the edges
    // near enough to the row to measure.
    std::vector<int> crossing, near;
    crossing.reserve(static_cast<std::size_t>(numVerts));
    near.reserve(static_cast<std::size_t>(numVerts));
    for (int y = iy0; y < iy1; ++y) {
        const float sy = (float)y + 0.5f;
        // stb's inside test nudges the ray off the outline's vertices, which lie on whole glyph units.
        float rayY = sy / scaleY;
        const float yFrac = (float)STBTT_fmod(rayY, 1.0f);
        if (yFrac < 0.01f)
            rayY += 0.01f;
        else if (yFrac > 0.99f)
            rayY -= 0.01f;
        crossing.clear();
        near.clear();
        for (int i = 0; i < numVerts; ++i) {
            if (verts[i].type == STBTT_vline) {
                const int y0 = (int)verts[i - 1].y, y1 = (int)verts[i].y;
                if (rayY > STBTT_min(y0, y1) && rayY < STBTT_max(y0, y1)) crossing.push_back(i);
                if (edges[i].invLength != 0.0f && !beyond(edges[i], edges[i].boxX0, sy, start))
                    near.push_back(i);
            } else if (verts[i].type == STBTT_vcurve) {
                const int y0 = (int)verts[i - 1].y, y1 = (int)verts[i].cy, y2 = (int)verts[i].y;
                const int ay = STBTT_min(y0, STBTT_min(y1, y2)), by = STBTT_max(y0, STBTT_max(y1, y2));
                if (rayY > ay && rayY < by) crossing.push_back(i);
                if (!beyond(edges[i], edges[i].boxX0, sy, start)) near.push_back(i);
            }
        }
        // The edge nearest the previous pixel is measured first: it is usually nearest this one too, and the
        // distance it gives lets most other edges be skipped.
        int nearest = -1;
        for (int x = ix0; x < ix1; ++x) {
            float sx = (float)x + 0.5f;
            float xGspace = (sx / scaleX);
            int winding = Crossings(xGspace, rayY, crossing, verts);
            float minDist = start;
            if (nearest >= 0) minDist = measure(nearest, sx, sy, minDist);
            int found = nearest;
            for (const int i : near) {
                if (i == nearest) continue;
                const float d = measure(i, sx, sy, minDist);
                if (d < minDist) found = i;
                minDist = d;
            }
            nearest = found;
            float val;
            if (winding == 0) minDist = -minDist;
            val = onEdge + pixelDistScale * minDist;
            if (val < 0)
                val = 0;
            else if (val > 255)
                val = 255;
            data[(y - iy0) * w + (x - ix0)] = (unsigned char)val;
        }
    }
    STBTT_free(edges, info.userdata);
    STBTT_free(verts, info.userdata);
    return data;
}

} // namespace engine
