// SPDX-License-Identifier: GPL-3.0-or-later
/* GNOME Files' way to a thumbnail: gnome-desktop's thumbnail factory finds
 * the thumbnailer entry for the MIME type, runs the thumbnailer in its
 * bubblewrap sandbox and loads the picture.
 *   gnome_thumbnail_client URI MIME-TYPE OUTPUT.png
 * Exit status: 0 the thumbnail saved as OUTPUT.png, 1 usage, 2 no
 * thumbnailer for the type, 3 the factory failed (its message on stderr). */
#define GNOME_DESKTOP_USE_UNSTABLE_API
#include <libgnome-desktop/gnome-desktop-thumbnail.h>
#include <stdio.h>

int main(int argc, char **argv)
{
    GnomeDesktopThumbnailFactory *factory;
    GdkPixbuf *pixbuf;
    GError *error = NULL;

    if (argc != 4) {
        fprintf(stderr, "usage: gnome_thumbnail_client URI MIME-TYPE OUTPUT.png\n");
        return 1;
    }
    factory = gnome_desktop_thumbnail_factory_new(GNOME_DESKTOP_THUMBNAIL_SIZE_NORMAL);
    if (!gnome_desktop_thumbnail_factory_can_thumbnail(factory, argv[1], argv[2], 0)) {
        fprintf(stderr, "gnome_thumbnail_client: no thumbnailer for %s\n", argv[2]);
        return 2;
    }
    pixbuf = gnome_desktop_thumbnail_factory_generate_thumbnail(factory, argv[1], argv[2], NULL, &error);
    if (pixbuf == NULL) {
        fprintf(stderr, "gnome_thumbnail_client: %s\n", error ? error->message : "no thumbnail");
        return 3;
    }
    if (!gdk_pixbuf_save(pixbuf, argv[3], "png", &error, NULL)) {
        fprintf(stderr, "gnome_thumbnail_client: %s\n", error->message);
        return 3;
    }
    g_object_unref(pixbuf);
    g_object_unref(factory);
    return 0;
}
