; The scene sample: an SNES program whose colour memory (CGRAM) is built as
; real games build theirs, for the search of a whole scene's palettes.
;
;   row 0   a background's: 16 colour words stored in a row
;   row 2   a background's: colours 2-7 from a level's table of 6, colours
;           9-15 from a table of 7 shared with other levels, colour 8 set by
;           the code, colour 1 not set at all
;   row 9   a sprite's (its palette 1): 15 colour words, colour 0 not stored
;           (it stays black; sprites never show it)
;   row 11  a sprite's (its palette 3): 16 words in a row whose word 0 is a
;           flag of the game (bit 15 set), not a colour; the PPU keeps its
;           low 15 bits
;
; The screen shows two bands of background 1, band 0 (lines 0-55) in row 0
; and band 2 (lines 112-167) in row 2, colours 1-15 from left to right,
; colour 0 of row 0 as the backdrop; and two sprites, each of 30 sprites of
; 8 x 8 pixels, 120 x 16 pixels in colours 1-15 of their palette from left
; to right: the first at (64, 76) in row 9, the second at (64, 188) in row
; 11. Then the program reads the colour memory back through the PPU's read
; port into work RAM, from $7E:1000 on (512 bytes, colour 0 first, low byte
; first), where a libretro host finds it (tools/retroshot, its CGRAMFILE).
;
; Assemble with sample/assemble OUTDIR scene.

.p816
.smart

INIDISP  = $2100
OBSEL    = $2101        ; sprites of 8 x 8, their tiles from VRAM word 0 on
OAMADD   = $2102
BGMODE   = $2105
BG1SC    = $2107
BG12NBA  = $210B
BG1HOFS  = $210D
BG1VOFS  = $210E
VMAIN    = $2115
VMADD    = $2116
CGADD    = $2121
CGDATA   = $2122
TM       = $212C
RDCGRAM  = $213B        ; CGRAM read port: low byte, then high byte
NMITIMEN = $4200
MDMAEN   = $420B
RDNMI    = $4210
DMAP0    = $4300
BBAD0    = $4301
OAMDATA  = $04          ; the B-bus address of the OAM's data port
A1T0     = $4302
A1B0     = $4304
DAS0     = $4305

TILEMAP_WORD = $1000
CGRAM_COPY   = $1000    ; work RAM $7E:1000, through its mirror in bank 0
SPRITE_ROWS  = 8        ; CGRAM row 8 + n is sprite palette n

.macro colour red, green, blue
    .word red | (green << 5) | (blue << 10)
.endmacro

.segment "TABLES"
; Row 0, whole.
row0:
    colour 2, 4, 8              ; 0: the backdrop, dark blue
    colour 31, 31, 31
    colour 27, 3, 5
    colour 5, 25, 7
    colour 6, 9, 29
    colour 30, 28, 4
    colour 3, 27, 28
    colour 26, 6, 27
    colour 17, 9, 3
    colour 9, 18, 10
    colour 5, 7, 21
    colour 21, 20, 19
    colour 29, 19, 7
    colour 13, 5, 17
    colour 25, 23, 15
    colour 2, 3, 4
row0_end:

; Row 9, sprite palette 1: colours 1-15; colour 0 is transparent and not
; stored.
row1:
    colour 31, 24, 18
    colour 28, 14, 10
    colour 19, 8, 6
    colour 10, 4, 3
    colour 30, 30, 12
    colour 22, 22, 6
    colour 12, 30, 22
    colour 7, 20, 15
    colour 4, 11, 9
    colour 18, 26, 31
    colour 10, 16, 27
    colour 5, 8, 16
    colour 29, 10, 21
    colour 16, 4, 12
    colour 24, 24, 26
row1_end:

    .byte $EA                   ; the next table lies at an odd offset

; Row 2, colours 2-7: this level's own.
level:
    colour 23, 29, 11
    colour 15, 21, 6
    colour 8, 13, 3
    colour 26, 17, 9
    colour 18, 11, 5
    colour 11, 6, 2
level_end:

; Row 11, sprite palette 3: word 0 holds a flag of the game, then colours
; 1-15.
flagged:
    .word $8421
    colour 31, 20, 0
    colour 28, 12, 0
    colour 20, 6, 0
    colour 12, 2, 0
    colour 31, 31, 20
    colour 24, 24, 10
    colour 16, 16, 4
    colour 0, 20, 31
    colour 0, 12, 24
    colour 0, 6, 14
    colour 20, 0, 31
    colour 12, 0, 20
    colour 6, 0, 10
    colour 25, 25, 25
    colour 14, 14, 14
flagged_end:

.segment "SHARED"
; Row 2, colours 9-15: shared by every level.
shared:
    colour 30, 26, 20
    colour 24, 18, 12
    colour 17, 12, 7
    colour 28, 28, 28
    colour 19, 19, 21
    colour 11, 11, 13
    colour 4, 4, 6
shared_end:

; Row 2, colour 8, which the code sets: the level's colour 4 half as bright.
CODE_COLOUR = 13 | (10 << 5) | (4 << 10)

.segment "GRAPHICS"
; 16 tiles of 8 x 8 pixels, 4 bits per pixel, tile n all in colour n.
tiles:
.repeat 16, n
    .repeat 8
        .byte <(-((n >> 0) & 1)), <(-((n >> 1) & 1))
    .endrepeat
    .repeat 8
        .byte <(-((n >> 2) & 1)), <(-((n >> 3) & 1))
    .endrepeat
.endrepeat
tiles_end:

; Background 1's tilemap: bands 0 and 2 (tile rows 7r to 7r + 6) in palette
; r, their 32 columns in colours 1-15 (columns 0-1 colour 1, then two or
; three columns a colour), the rest colour 0.
tilemap:
.repeat 32, row
    .repeat 32, column
        .if row < 28 && (row / 7 = 0 || row / 7 = 2)
            .word (1 + column * 15 / 32) | ((row / 7) << 10)
        .else
            .word 0
        .endif
    .endrepeat
.endrepeat
tilemap_end:

; The sprites' table (OAM): each sprite's x, y, tile and attributes (bits
; 1-3 its palette, bits 4-5 its priority), then 2 bits a sprite (bit 8 of
; x, its size). Sprites 0-29 are the first sprite, two rows of 15 in sprite
; palette 1, tile 1 + k (colour 1 + k) in column k; sprites 30-59 the second
; in sprite palette 3; the rest lie below the screen.
.macro sprites left, top, palette
    .repeat 30, k
        .byte left + 8 * (k .mod 15), top + 8 * (k / 15), 1 + k .mod 15, $30 | (palette << 1)
    .endrepeat
.endmacro
oam:
    sprites 64, 76, 1
    sprites 64, 188, 3
.repeat 128 - 60
    .byte 0, 240, 0, 0
.endrepeat
.repeat 32
    .byte 0
.endrepeat
oam_end:

.segment "CODE"
reset:
    sei
    clc
    xce
    cld
    rep #$10
    sep #$20
    .i16
    .a8
    ldx #$1FFF
    txs

    lda #$80
    sta INIDISP
    stz NMITIMEN
    ldx #$0001
:   stz INIDISP, x
    inx
    cpx #$0034
    bne :-
    stz BG1HOFS
    stz BG1HOFS
    lda #$FF
    sta BG1VOFS
    lda #$03
    sta BG1VOFS

    stz CGADD                   ; all 256 colours black first
    ldx #$0000
:   stz CGDATA
    inx
    cpx #512
    bne :-

    lda #0                      ; row 0: 16 words from colour 0
    ldx #.loword(row0)
    ldy #row0_end - row0
    jsr colours
    lda #(SPRITE_ROWS + 1) * 16 + 1 ; row 9: 15 words from colour 1
    ldx #.loword(row1)
    ldy #row1_end - row1
    jsr colours
    lda #34                     ; row 2: the level's colours 2-7
    ldx #.loword(level)
    ldy #level_end - level
    jsr colours
    lda #40                     ; colour 8 by the code
    sta CGADD
    lda #<CODE_COLOUR
    sta CGDATA
    lda #>CODE_COLOUR
    sta CGDATA
    lda #41                     ; the shared colours 9-15
    ldx #.loword(shared)
    ldy #shared_end - shared
    jsr colours
    lda #(SPRITE_ROWS + 3) * 16 ; row 11, flag and all
    ldx #.loword(flagged)
    ldy #flagged_end - flagged
    jsr colours

    lda #$80
    sta VMAIN
    ldx #$0000
    stx VMADD
    ldx #.loword(tiles)
    ldy #tiles_end - tiles
    jsr dmatovram
    ldx #TILEMAP_WORD
    stx VMADD
    ldx #.loword(tilemap)
    ldy #tilemap_end - tilemap
    jsr dmatovram

    stz OAMADD                  ; the sprites
    stz OAMADD + 1
    ldx #.loword(oam)
    ldy #oam_end - oam
    lda #OAMDATA
    jsr dmatoport
    stz OBSEL

    stz CGADD                   ; the colour memory back into work RAM
    ldx #$0000
:   lda RDCGRAM
    sta CGRAM_COPY, x
    inx
    cpx #512
    bne :-

    lda #$01
    sta BGMODE
    lda #(TILEMAP_WORD >> 10) << 2
    sta BG1SC
    stz BG12NBA
    lda #$11                    ; background 1 and the sprites
    sta TM
    lda #$0F
    sta INIDISP
    lda #$80
    sta NMITIMEN
forever:
    wai
    bra forever

; Y bytes from X in bank 0 into CGRAM from colour A on.
colours:
    sta CGADD
:   lda $0000, x
    sta CGDATA
    inx
    dey
    bne :-
    rts

; DMA channel 0 copies Y bytes from X in bank 0 to the VRAM data port, or
; (dmatoport) to the port at B-bus address A, one byte a time.
dmatovram:
    lda #$01
    sta DMAP0
    lda #$18
    sta BBAD0
    bra dmastart
dmatoport:
    sta BBAD0
    stz DMAP0
dmastart:
    stx A1T0
    stz A1B0
    sty DAS0
    lda #$01
    sta MDMAEN
    rts

nmi:
    bit RDNMI
    rti

unused:
    rti

.segment "HEADER"
    .byte "TINTTOOLS SCENE      "   ; title, 21 characters
    .byte $20                       ; LoROM, 2.68 MHz
    .byte $00                       ; ROM only
    .byte $05                       ; 32 KiB
    .byte $00                       ; no cartridge RAM
    .byte $01                       ; North America
    .byte $00
    .byte $00
    .word $FFFF                     ; checksum complement, set by sample/assemble
    .word $0000                     ; checksum

.segment "VECTORS"
    .word 0, 0, unused, unused, unused, nmi, 0, unused
    .word 0, 0, unused, 0, unused, unused, reset, unused
