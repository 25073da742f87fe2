// fsync on the saved games' folder writes the browser's storage through
// (Module.page.syncSavedGames, which also keeps syncs from overlapping), so a
// save is kept before its success line is shown. Emscripten's own fd_sync
// does the same sync but reports a failed one as success.
mergeInto(LibraryManager.library, {
  fd_sync__deps: ['$SYSCALLS'],
  fd_sync__sig: 'ii',
  fd_sync: function(fd) {
    var stream;
    try {
      stream = SYSCALLS.getStreamFromFD(fd);
    } catch (e) {
      return e.errno;
    }
    if (!stream.node.mount.type.syncfs) return 0;  // an in-memory folder has nothing to write
    return Asyncify.handleSleep(function(wakeUp) {
      Module.page.syncSavedGames().then(function() { wakeUp(0); }, function() { wakeUp(29); });  // 29: EIO
    });
  },
});
